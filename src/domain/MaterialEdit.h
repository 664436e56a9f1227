#pragma once
// A material as the material editor keeps it: the material row and one set
// of constants per forming temperature (the rows of "materialy" and of the
// combinations linked to it), its checks before a save, and the curves the
// editor draws, evaluated by the same flow-stress model the calculations use.
#include "CurveFit.h"
#include "Data.h"
#include "FlowModel.h"
#include "core/Outcome.h"

#include <QDateTime>
#include <QMap>

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace prolis::edit {

// The flow curve measured at one temperature, kept with the material so
// that its fits can be checked or made again: the points and where they
// came from.
struct MeasuredCurve {
    QList<fit::Point> points;
    QString source;  // the file's name, or "schránka"
    QDateTime taken; // when it was read in (UTC, whole seconds)
    QString user;    // the database account that read it in
    bool operator==(const MeasuredCurve&) const = default;
};
inline const QString ClipboardSource = QStringLiteral("schránka");

struct Material {
    std::optional<int> id; // none: not in the database yet
    QString nazev;
    double rm = 0, rp = 0, a5 = 0, z = 0;
    // One record per temperature, lowest first: the forming temperature and
    // the constants (their name and material values are those above).
    QList<Data> temperatures;
    // The measured curves, by temperature (of those that have one).
    QMap<int, MeasuredCurve> curves;

    bool operator==(const Material&) const = default;
};

// The material row (name and material values) as a record, and back.
Data materialRow(const Material& m);
void setMaterialRow(Material& m, const Data& row);

// The records of the material, one per temperature, each complete (name and
// material values filled in): what the material files hold.
QList<Data> records(const Material& m);
// A material from such records; they must agree on the name and the
// material values. A refusal says why.
Outcome<Material> fromRecords(const QList<Data>& records);

// Whether a name can be a material's name (not empty, not too long, no
// control or format character, no lone surrogate, no blanks at either end):
// the refusal names the character.
Checked checkName(const QString& name);

// The constants of one temperature by their column names ("pol_a",
// "pn3_0", "fimax", ...), grouped as the selection dialog shows them.
const QList<std::pair<QString, QStringList>>& constantGroups();
double* constantOf(Data& d, const QString& column);
double constantOf(const Data& d, const QString& column);

// Refusals are listed at most this many, then "… a N dalších".
inline constexpr int MaxListedRefusals = 5;
QStringList limited(const QStringList& lines);

// Whether the material can be saved as it is (the checks Prolis makes when
// it reads it, and a temperature given twice): each reason a line.
Checked checkMaterial(const Material& m);
// What a technologist wants to know before saving (Rp above Rm, φ(str) above
// φ(max), a falling or negative curve, no work constants).
QStringList warnings(const Material& m);

// The equations the constants of one temperature make available.
QList<EquationKind> availableEquations(const Data& d);
// The flow stress σp(φ) of an equation at `points` strains spread over
// 0 < φ ≤ φ(max) (φ(max) 2 when it is 0), through the calculations' model; a
// point the model cannot evaluate is left out.
struct Curve {
    QList<double> phi, value;
};
Curve flowCurve(const Data& d, EquationKind kind, int points = 100);
// The specific work Aj(φ) [J/mm^3] at the same strains.
Curve workCurve(const Data& d, int points = 100);

// The Czech caption of an equation ("Polytropa", "Polynom 3 st.", ...).
QString equationCaption(EquationKind kind);

} // namespace prolis::edit
