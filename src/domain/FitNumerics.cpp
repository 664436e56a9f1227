/*
 * Fits sums of powers by QR, wraps Eigen's Levenberg–Marquardt with numerical derivatives, scores
 * a fitted curve against the points, and rounds fitted constants to the fewest decimal digits that
 * keep the curve in place. powerFit and quality scale values by their largest magnitude before
 * squaring. quality and shortestConstants catch Error from the model and treat it as no value.
 */
#include "FitNumerics.h"
#include "FitSolver.h"

#include "core/Errors.h"

#include <Eigen/Dense>
#include <charconv>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>
#include <unsupported/Eigen/NumericalDiff>

namespace prolis::fit {

namespace {
// Levenberg–Marquardt on residuals r(x) (numerical derivatives).
struct Residuals {
    using Scalar = double;
    // NumericalDiff and LevenbergMarquardt read these names and the inputs()/values() sizes;
    // Dynamic lets n and m be set at run time.
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Vector;
    using ValueType = Vector;
    using JacobianType = Eigen::MatrixXd;
    int n, m;
    std::function<void(const Vector&, Vector&)> f;
    int inputs() const { return n; }
    int values() const { return m; }
    int operator()(const Vector& x, Vector& r) const {
        f(x, r);
        return 0;
    }
};

} // namespace

Minimum minimize(Vector start, int values, std::function<void(const Vector&, Vector&)> f) {
    Residuals functor{static_cast<int>(start.size()), values, std::move(f)};
    Eigen::NumericalDiff<Residuals> diff(functor);
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals>> lm(diff);
    // At most 4000 evaluations, with xtol and ftol at 1e-15 so that the tolerances stop it only
    // near double precision.
    lm.parameters.maxfev = 4000;
    lm.parameters.xtol = 1e-15;
    lm.parameters.ftol = 1e-15;
    using namespace Eigen::LevenbergMarquardtSpace;
    const Status status = lm.minimize(start);
    // Every tolerance stop counts as converged; any other status, such as too many evaluations,
    // does not.
    const bool converged = status == RelativeReductionTooSmall || status == RelativeErrorTooSmall ||
                           status == RelativeErrorAndReductionTooSmall || status == CosinusTooSmall ||
                           status == FtolTooSmall || status == XtolTooSmall || status == GtolTooSmall;
    // minimize writes the solution into start, so start is the minimum returned; a non-finite
    // component also marks it unconverged.
    return {start, converged && start.allFinite()};
}

std::optional<Quality> quality(const QList<Point>& points, const std::function<double(double)>& model) {
    if (points.isEmpty()) return std::nullopt;
    Quality q;
    q.phiMin = points.first().phi;
    // The range comes from the first and last point, so it is right only for points in order of
    // phi.
    q.phiMax = points.last().phi;
    // Scaled to the largest value, so that squares of large stresses stay finite.
    double scale = 0, mean = 0;
    for (const Point& p : points)
        scale = std::max(scale, std::fabs(p.sigma));
    // All sigma zero, or an infinite one, leaves the scale at 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    for (const Point& p : points)
        mean += p.sigma / scale;
    const double n = static_cast<double>(points.size());
    mean /= n;
    double res = 0, tot = 0;
    for (const Point& p : points) {
        double v = 0;
        try {
            v = model(p.phi);
        } catch (const Error&) {
            // A model that throws at any point gives no quality at all.
            return std::nullopt;
        }
        if (!std::isfinite(v)) return std::nullopt;
        const double dev = std::fabs(v - p.sigma);
        if (!std::isfinite(dev)) return std::nullopt;
        const double scaled = dev / scale, spread = p.sigma / scale - mean;
        res += scaled * scaled;
        tot += spread * spread;
        q.maxDeviation = std::max(q.maxDeviation, dev);
        if (p.sigma != 0)
            q.maxDeviationPercent = std::max(q.maxDeviationPercent, dev / std::fabs(p.sigma) * 100);
    }
    // A measured value has at most ten significant digits: a spread or a
    // residual below that is rounding.
    const double rounding = n * 1e-20;
    // Example: five equal values of 200 give tot 0; a curve 1 MPa off gives res 5·(1/200)² =
    // 1.25e-4, above the rounding level, so R² is 0.
    if (tot <= rounding)
        q.r2 = res <= rounding ? 1 : 0;
    else
        q.r2 = 1 - res / tot;
    if (!std::isfinite(q.r2) || !std::isfinite(q.maxDeviationPercent)) return std::nullopt;
    return q;
}

std::optional<std::vector<double>> powerFit(const QList<double>& x, const QList<double>& y, int first,
                                            int count) {
    // y is read at the indices of x, so it must be at least as long; fewer points than
    // coefficients give nothing.
    if (x.isEmpty() || x.size() < count) return std::nullopt;
    double xs = 0, ys = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        xs = std::max(xs, std::fabs(x[i]));
        ys = std::max(ys, std::fabs(y[i]));
    }
    // All x zero leaves nothing to scale by; all y zero keeps ys 1 and yields zero coefficients.
    if (!(xs > 0)) return std::nullopt;
    if (!(ys > 0)) ys = 1;
    Eigen::MatrixXd a(x.size(), count);
    Vector b(x.size());
    for (qsizetype i = 0; i < x.size(); ++i) {
        const double t = x[i] / xs;
        for (int j = 0; j < count; ++j)
            a(i, j) = std::pow(t, first + j);
        b(i) = y[i] / ys;
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr = a.colPivHouseholderQr();
    // Rank below count, such as two distinct x for three coefficients, means the coefficients are
    // not determined.
    if (qr.rank() < count) return std::nullopt;
    const Vector q = qr.solve(b);
    std::vector<double> c(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        // q·ys / xs^k, in steps that overflow only when the result does.
        double v = q(j) * ys;
        // Undoing the scaling: with xs 10, ys 100, first 1 and j 1, c = q·100/10/10 = q.
        for (int k = 0; k < first + j; ++k)
            v /= xs;
        if (!std::isfinite(v)) return std::nullopt;
        c[static_cast<size_t>(j)] = v;
    }
    return c;
}

namespace {
// `v` rounded to `digits` significant decimal digits (exactly as its text).
double roundedTo(double v, int digits) {
    char buffer[64];
    // Precision digits − 1 in scientific form gives that many significant digits: 123.456 with 3
    // becomes the text 1.23e+02, read back as 123.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, digits - 1);
    double out = v;
    std::from_chars(buffer, r.ptr, out);
    return out;
}
} // namespace

std::vector<double> shortestConstants(const std::vector<double>& fitted,
                                      const std::function<double(const std::vector<double>&, double)>& model,
                                      const QList<double>& strains, double tolerance) {
    // The curve of the full constants at the strains where it has a value.
    QList<std::pair<double, double>> reference;
    // Strains where the full curve throws or is not finite are left out and never checked.
    for (double phi : strains) {
        try {
            const double v = model(fitted, phi);
            if (std::isfinite(v)) reference.append({phi, v});
        } catch (const Error&) {
        }
    }
    // A candidate passes only with a finite value within tolerance at every reference strain; with
    // no reference strains every candidate passes, so each constant ends at one digit.
    const auto within = [&](const std::vector<double>& c) {
        for (const auto& [phi, v] : reference) {
            try {
                const double w = model(c, phi);
                if (!std::isfinite(w) || std::fabs(w - v) > tolerance) return false;
            } catch (const Error&) {
                return false;
            }
        }
        return true;
    };
    // No more than the 15 digits the fields show: what is shown is what is saved.
    std::vector<int> digits(fitted.size(), 15);
    std::vector<double> best(fitted.size());
    for (size_t i = 0; i < fitted.size(); ++i)
        best[i] = roundedTo(fitted[i], 15);
    // The fewest digits common to all constants that pass; if none below 15 passes, best keeps the
    // 15-digit values.
    for (int n = 1; n < 15; ++n) {
        std::vector<double> c(fitted.size());
        for (size_t i = 0; i < fitted.size(); ++i)
            c[i] = roundedTo(fitted[i], n);
        if (within(c)) {
            best = c;
            std::fill(digits.begin(), digits.end(), n);
            break;
        }
    }
    // Then each constant as short as the others allow.
    for (size_t i = 0; i < fitted.size(); ++i)
        for (int n = 1; n < digits[i]; ++n) {
            // Each constant is tried with the others as already shortened, so earlier constants
            // are shortened first and can limit how far later ones go.
            std::vector<double> c = best;
            c[i] = roundedTo(fitted[i], n);
            if (within(c)) {
                best = c;
                digits[i] = n;
                break;
            }
        }
    return best;
}

} // namespace prolis::fit
