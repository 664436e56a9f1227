// The shrink-fitted die by Lamé: thick-walled cylinders in plane stress with
// open ends, joined at their interfaces by the compatibility of their radial
// displacements (u = r/E·(σt − ν·σr)).
#include "Tools.h"
#include "core/NumberText.h"

#include <Eigen/Dense>
#include <cmath>
#include <limits>

namespace prolis::tools {

namespace {
// One layer as a thick cylinder, built from half the diameters: inner radius a, outer radius b,
// its modulus and Poisson's ratio.
struct Ring {
    double a, b, E, nu; // radii [mm]
};
// Lamé's constants of a cylinder under inner pressure pa and outer pb.
std::pair<double, double> constants(const Ring& g, double pa, double pb) {
    // With σr = A − B/r² and σt = A + B/r², these constants give σr(a) = −pa and σr(b) = −pb; e.g.
    // a 10, b 20, pa 100, pb 0 gives A ≈ 33.3, B ≈ 13333 and σt(a) ≈ 166.7 MPa.
    const double a2 = g.a * g.a, b2 = g.b * g.b, d = b2 - a2;
    return {(pa * a2 - pb * b2) / d, (pa - pb) * a2 * b2 / d};
}
double displacement(const Ring& g, double r, double pa, double pb) {
    const auto [A, B] = constants(g, pa, pb);
    // The displacement is linear in pa and pb, so calls with (1, 0) and (0, 1) give the
    // coefficients of each pressure for the system below.
    const double st = A + B / (r * r), sr = A - B / (r * r);
    return r / g.E * (st - g.nu * sr);
}

// The pressures at the interfaces (p_1 … p_{n−1}) for the bore pressure p0
// and the diametral interferences.
Eigen::VectorXd interfacePressures(const QList<Ring>& rings, double p0, const QList<double>& delta) {
    // There are m interfaces for m+1 layers; a lone insert has none and gets an empty vector.
    const int m = static_cast<int>(rings.size()) - 1;
    Eigen::VectorXd p = Eigen::VectorXd::Zero(m);
    if (m == 0) return p;
    Eigen::MatrixXd M = Eigen::MatrixXd::Zero(m, m);
    Eigen::VectorXd rhs(m);
    for (int k = 1; k <= m; ++k) {
        const Ring& in = rings[k - 1]; // the layer inside interface k
        const Ring& out = rings[k];    // the layer outside it
        // The interface radius is taken from the outer layer's inner radius, which comes from the
        // same diameter as the inner layer's outer radius.
        const double r = out.a;
        // u_out(r; p_k, p_{k+1}) − u_in(r; p_{k−1}, p_k) = δ_k / 2
        M(k - 1, k - 1) = displacement(out, r, 1, 0) - displacement(in, r, 0, 1);
        if (k < m) M(k - 1, k) = displacement(out, r, 0, 1);
        if (k > 1) M(k - 1, k - 2) = -displacement(in, r, 1, 0);
        // The interference is diametral, hence halved for a radius; the known bore pressure p0
        // acts only at the first interface and moves to the right-hand side with its sign flipped.
        rhs(k - 1) = delta[k - 1] / 2 + (k == 1 ? displacement(in, r, 1, 0) * p0 : 0.0);
    }
    // The matrix is tridiagonal and, with at most two rings, 1×1 or 2×2.
    p = M.partialPivLu().solve(rhs);
    return p;
}

QString layerName(int j) {
    return j == 0 ? QStringLiteral("Vložka") : QStringLiteral("%1. objímka").arg(j);
}

Refusal wrong(const QString& text) {
    return refusal(Refusal::Invalid, text);
}

// The input checked and completed: its diameters (bore, interfaces, outer).
Outcome<QList<double>> diametersOf(const DieInput& in) {
    // !(x > 0) refuses zero and negative diameters alike.
    if (!std::isfinite(in.bore) || !(in.bore > 0))
        return wrong(QStringLiteral("Vnitřní průměr matrice musí být větší než 0 mm, je zde %1.")
                         .arg(formatGeneral(in.bore)));
    if (!std::isfinite(in.pressure) || in.pressure < 0)
        return wrong(QStringLiteral("Tlak na vnitřní průměr matrice nesmí být záporný, je zde %1 MPa.")
                         .arg(formatGeneral(in.pressure)));
    if (in.rings < 0 || in.rings > 2)
        return wrong(QStringLiteral("Počet objímek musí být 0, 1 nebo 2, je zde %1.").arg(in.rings));
    // An outer diameter of 0 means five times the bore: bore 40 gives 200 mm.
    const double outer = in.outer == 0 ? 5 * in.bore : in.outer;
    if (!std::isfinite(outer) || !(outer > in.bore))
        return wrong(QStringLiteral("Vnější průměr matrice %1 mm musí být větší než vnitřní %2 mm.")
                         .arg(formatGeneral(outer), formatGeneral(in.bore)));
    const int layers = in.rings + 1;
    if (in.materials.size() != layers)
        return wrong(
            QStringLiteral(
                "Materiálů vrstev je %1, matrice s %2 objímkami jich potřebuje %3 (vložka a objímky).")
                .arg(in.materials.size())
                .arg(in.rings)
                .arg(layers));
    for (qsizetype j = 0; j < in.materials.size(); ++j)
        if (const Checked ok = checkToolMaterial(in.materials[j]); !ok)
            return wrong(QStringLiteral("%1: %2").arg(layerName(int(j)), ok.text()));
    // Interface diameters left empty are spread geometrically; given ones must number exactly one
    // per ring.
    const QList<double> inner =
        in.diameters.isEmpty() ? defaultDiameters(in.bore, outer, layers) : in.diameters;
    if (inner.size() != in.rings)
        return wrong(QStringLiteral("Průměrů rozhraní je %1, matrice s %2 objímkami jich má %3.")
                         .arg(inner.size())
                         .arg(in.rings)
                         .arg(in.rings));
    QList<double> d{in.bore};
    d << inner << outer;
    // The bore, the interfaces and the outer diameter must rise strictly, which also places the
    // outer diameter above the last interface.
    for (qsizetype j = 1; j < d.size(); ++j)
        if (!std::isfinite(d[j]) || !(d[j] > d[j - 1])) {
            QStringList all;
            for (double v : d)
                all << formatGeneral(v);
            return wrong(QStringLiteral("Průměry matrice musí od vnitřního k vnějšímu vzrůstat: %1 mm.")
                             .arg(all.join(QStringLiteral("; "))));
        }
    // Fewer interferences than interfaces pass here, since analyseDie proposes them when none are
    // given; more are refused.
    if (in.interference.size() > in.rings)
        return wrong(
            QStringLiteral("Přesahů je %1, ale rozhraní jen %2.").arg(in.interference.size()).arg(in.rings));
    for (double delta : in.interference)
        if (!std::isfinite(delta) || delta < 0)
            return wrong(QStringLiteral("Přesah nesmí být záporný, je zde %1 mm.").arg(formatGeneral(delta)));
    return d;
}

// Layer j spans d[j] to d[j+1] and takes material j, so the insert is layer 0.
QList<Ring> ringsOf(const DieInput& in, const QList<double>& d) {
    QList<Ring> rings;
    for (qsizetype j = 0; j + 1 < d.size(); ++j)
        rings.append({d[j] / 2, d[j + 1] / 2, in.materials[j].eModul, in.materials[j].poisson});
    return rings;
}

// σt at the insert's bore under load and the rings' bore equivalents under
// load over their allowables, for given interferences (both affine in them).
struct Aims {
    double insertBoreTangential;
    QList<double> ringShares;
};
Aims aimsOf(const DieInput& in, const QList<Ring>& rings, const QList<double>& delta) {
    const Eigen::VectorXd p = interfacePressures(rings, in.pressure, delta);
    // Pressure 0 is the bore, k the interfaces, and the outermost surface is free at 0.
    const auto pressureAt = [&](int k) { return k == 0 ? in.pressure : (k < rings.size() ? p(k - 1) : 0.0); };
    Aims a;
    const auto [A0, B0] = constants(rings[0], pressureAt(0), pressureAt(1));
    a.insertBoreTangential = A0 + B0 / (rings[0].a * rings[0].a);
    for (qsizetype j = 1; j < rings.size(); ++j) {
        const auto [A, B] = constants(rings[j], pressureAt(int(j)), pressureAt(int(j) + 1));
        const double r2 = rings[j].a * rings[j].a;
        // σt − σr, Tresca's stress at a ring's bore (σt above 0, σr below),
        // signed so that it stays affine in the interferences.
        a.ringShares << 2 * B / r2 / in.materials[j].dovoleneNapeti;
    }
    return a;
}
} // namespace

// Index 1 holds the constants under load, index 0 those after assembly only.
StressPair DieLayer::at(double r, bool underLoad) const {
    const int s = underLoad ? 1 : 0;
    return {A[s] - B[s] / (r * r), A[s] + B[s] / (r * r)};
}

QList<double> defaultDiameters(double bore, double outer, int layers) {
    QList<double> d;
    for (int j = 1; j < layers; ++j)
        d << bore * std::pow(outer / bore, double(j) / layers);
    return d;
}

StressCurves stressCurves(const DieVerdict& v, int pointsPerLayer) {
    StressCurves c;
    // A NaN point with a repeated radius separates layers, so a plotted line breaks at each
    // interface where the stress jumps; at least two points per layer are expected.
    const double gap = std::numeric_limits<double>::quiet_NaN();
    for (qsizetype j = 0; j < v.layers.size(); ++j) {
        const DieLayer& l = v.layers[j];
        if (j > 0) {
            c.r << l.dIn / 2;
            c.sigmaRLoad << gap;
            c.sigmaTLoad << gap;
            c.sigmaRAssembly << gap;
            c.sigmaTAssembly << gap;
        }
        for (int i = 0; i < pointsPerLayer; ++i) {
            // Points are evenly spaced from the inner to the outer radius, both ends included.
            const double r = l.dIn / 2 + (l.dOut - l.dIn) / 2 * i / (pointsPerLayer - 1);
            const StressPair load = l.at(r, true), assembly = l.at(r, false);
            c.r << r;
            c.sigmaRLoad << load.sigmaR;
            c.sigmaTLoad << load.sigmaT;
            c.sigmaRAssembly << assembly.sigmaR;
            c.sigmaTAssembly << assembly.sigmaT;
        }
    }
    return c;
}

Outcome<QList<double>> proposeInterference(const DieInput& in) {
    const Outcome<QList<double>> d = diametersOf(in);
    if (!d) return d.refusal();
    const QList<Ring> rings = ringsOf(in, *d);
    // A lone insert has no interface and needs no interference.
    if (in.rings == 0) return QList<double>{};
    if (in.rings == 1) {
        // σt of the insert's bore is affine in the interference.
        const double f0 = aimsOf(in, rings, {0.0}).insertBoreTangential;
        const double f1 = aimsOf(in, rings, {1.0}).insertBoreTangential;
        // The bore σt is f0 + (f1 − f0)·δ, zero at δ = −f0/(f1 − f0); f0 300 and f1 −200 give 0.6
        // mm.
        return QList<double>{-f0 / (f1 - f0)};
    }
    // Two rings: σt of the insert's bore 0, and the rings equally used; both
    // affine in the two interferences.
    const Aims z = aimsOf(in, rings, {0.0, 0.0}), x = aimsOf(in, rings, {1.0, 0.0}),
               y = aimsOf(in, rings, {0.0, 1.0});
    // Zero when both rings use the same share of their allowable stress.
    const auto g = [](const Aims& a) { return a.ringShares[0] - a.ringShares[1]; };
    Eigen::Matrix2d M;
    // Differences of affine functions are exact columns of the system, with z as its constant
    // term.
    M << x.insertBoreTangential - z.insertBoreTangential, y.insertBoreTangential - z.insertBoreTangential,
        g(x) - g(z), g(y) - g(z);
    const Eigen::Vector2d rhs(-z.insertBoreTangential, -g(z));
    const Eigen::Vector2d delta = M.fullPivLu().solve(rhs);
    // A singular or ill-posed system can give non-finite or negative interferences; these are
    // refused rather than returned.
    if (!std::isfinite(delta(0)) || !std::isfinite(delta(1)) || delta(0) < 0 || delta(1) < 0)
        return wrong(
            QStringLiteral("Pro tyto průměry a materiály nemá návrh kladné přesahy (vyšly %1 a %2 mm); "
                           "změňte průměry rozhraní.")
                .arg(formatGeneral(delta(0)), formatGeneral(delta(1))));
    return QList<double>{delta(0), delta(1)};
}

Outcome<DieVerdict> analyseDie(const DieInput& given) {
    const Outcome<QList<double>> d = diametersOf(given);
    if (!d) return d.refusal();
    // Copied so that a proposal can fill in the interferences without touching the caller's input.
    DieInput in = given;
    DieVerdict v;
    // No interferences means propose them; some but fewer than the interfaces is refused.
    if (in.interference.size() < in.rings) {
        if (!in.interference.isEmpty())
            return wrong(
                QStringLiteral("Přesahů je %1, rozhraní %2.").arg(in.interference.size()).arg(in.rings));
        const Outcome<QList<double>> proposal = proposeInterference(in);
        if (!proposal) return proposal.refusal();
        in.interference = *proposal;
        v.proposed = in.rings > 0;
    }
    const QList<Ring> rings = ringsOf(in, *d);
    v.interferencesMm = in.interference;
    // Assembly carries only the interference pressures; load adds the bore pressure to the same
    // interferences.
    const Eigen::VectorXd assembly = interfacePressures(rings, 0, in.interference);
    const Eigen::VectorXd load = interfacePressures(rings, in.pressure, in.interference);
    for (int k = 0; k < in.rings; ++k) {
        v.assemblyPressures << assembly(k);
        v.loadPressures << load(k);
    }
    for (qsizetype j = 0; j < rings.size(); ++j) {
        DieLayer layer;
        layer.dIn = (*d)[j];
        layer.dOut = (*d)[j + 1];
        layer.material = in.materials[j];
        for (int s = 0; s < 2; ++s) {
            const Eigen::VectorXd& p = s == 0 ? assembly : load;
            // The insert's inner pressure is the bore pressure under load and 0 at assembly; other
            // layers take the pressure of the interface inside them, and the outermost layer's
            // outer pressure is 0.
            const double pa = j == 0 ? (s == 0 ? 0.0 : in.pressure) : p(j - 1);
            const double pb = j + 1 < rings.size() ? p(j) : 0.0;
            const auto [A, B] = constants(rings[j], pa, pb);
            layer.A[s] = A;
            layer.B[s] = B;
            LayerStresses& st = s == 0 ? layer.assembly : layer.load;
            st.bore = layer.at(rings[j].a, s == 1);
            st.outer = layer.at(rings[j].b, s == 1);
        }
        // The larger bore equivalent of the two states counts; 450 MPa against an allowable of 600
        // gives 75 %.
        layer.equivalentMPa = std::max(tresca(layer.assembly.bore), tresca(layer.load.bore));
        layer.utilisationPercent = layer.equivalentMPa / layer.material.dovoleneNapeti * 100;
        if (layer.utilisationPercent > 100)
            v.reasons << QStringLiteral(
                             "%1: ekvivalentní napětí na vnitřním průměru %2 MPa je větší než dovolené "
                             "%3 MPa materiálu „%4“ (využití %5 %).")
                             .arg(layerName(int(j)), formatFixed(layer.equivalentMPa, 1),
                                  formatGeneral(layer.material.dovoleneNapeti), layer.material.nazev,
                                  formatFixed(layer.utilisationPercent, 1));
        v.layers << layer;
    }
    const double boreTangential = v.layers[0].load.bore.sigmaT;
    // The proposal's zero is a zero to the rounding of its solution.
    if (boreTangential > 1e-9 * std::max(1.0, in.pressure))
        v.reasons << QStringLiteral(
                         "Vnitřní průměr vložky je při zatížení v tahu (tečné napětí %1 MPa): vložka není "
                         "předepjata do tlaku a bude praskat.")
                         .arg(formatFixed(boreTangential, 1));
    // Suitable only when neither an overloaded layer nor a bore in tension gave a reason.
    v.suitable = v.reasons.isEmpty();
    return v;
}

} // namespace prolis::tools
