#pragma once
// The tools of a calculation: the steels they are made of (a row of table
// `nastrojove_materialy`), the punch (its face pressure against its steel,
// and Euler's buckling), and the shrink-fitted die by Lamé (an insert and up
// to two rings: stresses at assembly and under the working pressure, and the
// interferences that keep the insert's bore in compression).
#include "Process.h"
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace prolis::tools {

struct ToolMaterial {
    int id = 0;
    QString nazev;
    double eModul = 0;         // E [MPa]
    double poisson = 0;        // ν
    double dovoleneNapeti = 0; // the allowable equivalent stress [MPa]
    bool operator==(const ToolMaterial&) const = default;
};

// The table's column names, in order (the JSON keys of a material file).
const QStringList& columnNames();
// Refused (Invalid) naming the field of an impossible value: E or the
// allowable stress not above 0, ν outside (0; 0,5), an empty name, a value
// that is no finite number.
Checked checkToolMaterial(const ToolMaterial& m);
// One material as a JSON object (`id` may be left out); refused naming a
// missing, repeated, unknown or non-numeric key or an impossible value.
Outcome<ToolMaterial> toolMaterialFromJson(const QByteArray& text, const QString& source);
QByteArray toolMaterialsJson(const QList<ToolMaterial>& materials);
Outcome<QList<ToolMaterial>> toolMaterialsFromJson(const QByteArray& text, const QString& source);

// ---- the punch ----------------------------------------------------------

// End conditions of the punch as a column: the factor β of its free length.
inline const QList<std::pair<double, QString>>& bucklingFactors() {
    static const QList<std::pair<double, QString>> f{{0.5, QStringLiteral("0,5 – oba konce vetknuté")},
                                                     {0.7, QStringLiteral("0,7 – vetknutý a vedený")},
                                                     {1.0, QStringLiteral("1 – oba konce vedené")},
                                                     {2.0, QStringLiteral("2 – jeden konec volný")}};
    return f;
}
inline constexpr double DefaultBeta = 0.7;
inline constexpr double DefaultSafety = 3.0;

// What a calculation gives the tools: the punch's face pressure, its
// diameter and the force; the pressure on the die's bore and the bore.
struct ToolLoads {
    double punchPressure = 0; // MPa
    double punchDiameter = 0; // mm
    double force = 0;         // kN
    double diePressure = 0;   // MPa
    double dieBore = 0;       // mm
};
// Refused (Invalid) for a calculation without numbers.
Outcome<ToolLoads> toolLoads(const proc::Calculation& c);

struct PunchInput {
    double pressure = 0, diameter = 0, force = 0;
    double length = 0; // the free length [mm]
    double beta = DefaultBeta;
    double requiredSafety = DefaultSafety;
    ToolMaterial material;
};
struct PunchVerdict {
    double pressureMPa = 0;
    double utilisationPercent = 0;
    double bucklingForceKN = 0;
    double bucklingSafety = 0;
    bool suitable = false;
    QStringList reasons;
};
// Refused naming a size that is not above 0 or a material that is impossible.
Outcome<PunchVerdict> checkPunch(const PunchInput& in);

// ---- the die --------------------------------------------------------------

struct StressPair {
    double sigmaR = 0, sigmaT = 0;
};
struct LayerStresses {
    StressPair bore, outer;
};
struct DieLayer {
    double dIn = 0, dOut = 0;
    ToolMaterial material;
    LayerStresses assembly, load;
    double equivalentMPa = 0; // Tresca at the bore, the larger of assembly and load
    double utilisationPercent = 0;
    // σr and σt at radius r (mm) of this layer, in either state.
    StressPair at(double r, bool underLoad) const;
    double A[2] = {0, 0}, B[2] = {0, 0}; // Lamé's constants: [0] assembly, [1] load
};

struct DieInput {
    double bore = 0;               // d0 [mm]
    double pressure = 0;           // on the bore [MPa]
    double outer = 0;              // d_a [mm]; 0: 5 × the bore
    int rings = 0;                 // 0, 1 or 2
    QList<double> diameters;       // the interface diameters (rings of them); empty: geometric progression
    QList<double> interference;    // diametral, at each interface [mm]; empty: the proposal's
    QList<ToolMaterial> materials; // one per layer, the insert first
};

struct DieVerdict {
    QList<DieLayer> layers;
    QList<double> interferencesMm;
    QList<double> assemblyPressures, loadPressures; // at each interface
    bool proposed = false;                          // the interferences are the proposal's
    bool suitable = false;
    QStringList reasons;
};

// The interface diameters in geometric progression: d_j = d0·(da/d0)^(j/n).
QList<double> defaultDiameters(double bore, double outer, int layers);
// Refused naming what is wrong: a size not above 0, an outer diameter not
// above the bore, diameters out of order or outside (bore; outer), more or
// fewer diameters, interferences or materials than the layers need, a
// negative interference, an impossible material.
Outcome<DieVerdict> analyseDie(const DieInput& in);
// The interferences of the proposal (none for a die without rings): one
// ring, the insert's bore tangential stress 0 under load; two rings, that
// and the rings equally used at their bores.
Outcome<QList<double>> proposeInterference(const DieInput& in);

// The stresses of a die as lines over the radius [mm]: σr and σt under load
// and at assembly, `pointsPerLayer` points in each layer and a gap (a point
// with not-a-number stresses) between two layers.
struct StressCurves {
    QList<double> r, sigmaRLoad, sigmaTLoad, sigmaRAssembly, sigmaTAssembly;
};
StressCurves stressCurves(const DieVerdict& v, int pointsPerLayer = 25);

// Tresca with the axial stress 0.
inline double tresca(const StressPair& s) {
    return std::max({std::abs(s.sigmaT - s.sigmaR), std::abs(s.sigmaT), std::abs(s.sigmaR)});
}

} // namespace prolis::tools
