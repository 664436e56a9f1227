/*
 * Derives the load–stroke curve of a stored forward or backward calculation from its kept numbers,
 * re-evaluating the force at CurveSteps + 1 positions, and the work under that curve by the
 * trapezoid rule. needed() gathers the numbers a curve uses or refuses it when any is missing. A
 * point whose arithmetic throws is counted in leftOut instead of ending the curve. loadStroke
 * picks the curve by the process key, refuses curves without usable points and fills in the work.
 */
#include "LoadStroke.h"

#include "BackwardUnit.h"
#include "ForwardUnit.h"
#include "core/CheckedMath.h"
#include "core/NumberText.h"

#include <array>

namespace prolis::press {

namespace {
// The constants of the calculations, to the same digits.
constexpr double QuarterPi = 0.78539816339744830963;
constexpr double Third = 0.33333333333333333334;

// The numbers a curve needs, all of them, or none.
template <class Numbers, class Name, size_t N>
std::optional<std::array<double, N>> needed(const Numbers& numbers, const std::array<Name, N>& names) {
    std::array<double, N> v{};
    for (size_t i = 0; i < N; ++i) {
        // Stops at the first missing number, so a calculation that has texts only always gets
        // MsgNoNumbers.
        if (!numbers[names[i]]) return std::nullopt;
        v[i] = *numbers[names[i]];
    }
    return v;
}

// σz(s) = σρ2 · e^(k·f1·(L1 − s)/D1), F = D1²·π/4·σz/1000: at s = 0 the
// operations of the calculation's own force.
Outcome<LoadStroke> forwardCurve(const proc::Calculation& erased) {
    const fwd::Calculation c = fwd::ForwardUnit::typed(erased);
    using N = fwd::Number;
    const auto v = needed(c.numbers, std::array{N::D1, N::L1, N::f1, N::SigmaRo2, N::Die});
    if (!v) return refusal(Refusal::Invalid, MsgNoNumbers);
    const auto [d1, l1, f1, sRo2, die] = *v;
    // The die is stored as a double and compared as an int with WithCone (0); any other value
    // takes 4.0.
    const double k = static_cast<int>(die) == static_cast<int>(fwd::DieType::WithCone) ? 1.72 : 4.0;
    LoadStroke curve;
    for (int i = 0; i <= CurveSteps; ++i) {
        // The last step uses L1 itself, so rounding cannot stop the curve short of it; at s = L1
        // the exponent is zero and σz = σρ2, so with D1 = 20 the force is 400 · π/4 · σρ2 / 1000 ≈
        // 0.314 · σρ2.
        const double s = i == CurveSteps ? l1 : l1 * i / CurveSteps;
        try {
            const double sZ = fp::mul(sRo2, fp::exp(fp::div(fp::mul(fp::mul(k, f1), fp::sub(l1, s)), d1)));
            curve.points.append({s, fp::div(fp::mul(fp::mul(fp::sqr(d1), QuarterPi), sZ), 1000.0)});
        } catch (const std::exception&) {
            ++curve.leftOut;
        }
    }
    return curve;
}

// At bottom thickness b_i the punch force by the calculation's steps; the
// travel h0 − b_i. The first point is the touch (0; 0).
Outcome<LoadStroke> backwardCurve(const proc::Calculation& erased) {
    const bwd::Entry e = bwd::BackwardUnit::typed(erased);
    using N = bwd::Number;
    const auto v = needed(e.numbers, std::array{N::D0, N::h0, N::d, N::f1, N::f2str, N::b, N::Equation});
    // The material record is needed too, because the flow stress and the specific work come from
    // its model.
    if (!v || !e.material) return refusal(Refusal::Invalid, MsgNoNumbers);
    const auto [vD0, vh0, vd, vf1, vf2str, bottom, equation] = *v;
    const auto eq = static_cast<EquationKind>(static_cast<int>(equation));
    const DataModel model(*e.material);
    LoadStroke curve;
    // Every backward curve starts with this point, so a curve of size 1 means every step was left
    // out.
    curve.points.append({0.0, 0.0});
    for (int i = 1; i <= CurveSteps; ++i) {
        // b_i falls evenly from h0 towards the bottom thickness b, and the last step takes b
        // exactly.
        const double bi = i == CurveSteps ? bottom : vh0 - i * (vh0 - bottom) / CurveSteps;
        try {
            const double phi1 = fp::ln(fp::div(vh0, bi));
            const double phic = fp::mul(phi1, fp::add(1.0, fp::div(vd, fp::mul(4.0, fp::sub(vD0, vd)))));
            const double phi2 = fp::sub(phic, phi1);
            const double sp1 = model.flowStressAt(eq, phi1);
            const double aj1 = model.specificWorkAt(phi1);
            const double ajc = model.specificWorkAt(phic);
            const double sp2 = fp::div(fp::mul(fp::sub(ajc, aj1), 1000.0), phi2);
            const double punch = fp::add(
                fp::mul(fp::add(1.0, fp::mul(fp::mul(vf1, Third), fp::div(vD0, vd))), sp1),
                fp::mul(fp::add(1.0, fp::div(fp::mul(fp::mul(2.0, vf2str), bi), fp::sub(vD0, vd))), sp2));
            const double force = fp::div(fp::mul(fp::mul(fp::sqr(vd), QuarterPi), punch), 1000.0);
            curve.points.append({i == CurveSteps ? vh0 - bottom : vh0 - bi, force});
        } catch (const std::exception&) {
            ++curve.leftOut;
        }
    }
    return curve;
}
} // namespace

double strokeWork(const QList<CurvePoint>& points) {
    // The trapezoid rule in kN·mm, which equals J: the points (0; 0), (2; 10) and (4; 10) give 10
    // + 20 = 30. An empty list or a single point gives 0.
    double w = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        w += (points[i].s - points[i - 1].s) * (points[i].F + points[i - 1].F) / 2;
    return w;
}

Outcome<LoadStroke> loadStroke(const proc::Calculation& c) {
    Outcome<LoadStroke> curve = refusal(Refusal::Unsupported, MsgNoPoint);
    if (c.process == QLatin1String("forward"))
        curve = forwardCurve(c);
    else if (c.process == QLatin1String("backward"))
        curve = backwardCurve(c);
    else
        return refusal(Refusal::Unsupported,
                       QStringLiteral("Průběh síly procesu „%1“ nelze spočítat.").arg(c.process));
    if (!curve) return curve;
    // The touch alone is no curve.
    const bool onlyTouch = curve->points.size() == 1 && c.process == QLatin1String("backward");
    if (curve->points.isEmpty() || onlyTouch) return refusal(Refusal::Invalid, MsgNoPoint);
    curve->workJ = fp::checked(strokeWork(curve->points));
    return curve;
}

QString leftOutText(int count) {
    // Nothing is reported when no point was left out.
    if (count <= 0) return {};
    return QStringLiteral("Bodů vynechaných v průběhu síly (materiálový zákon v nich nelze vyhodnotit): %1.")
        .arg(count);
}

} // namespace prolis::press
