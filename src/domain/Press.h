#pragma once
// A press of the shop (a row of table `lisy`), the force it allows at a
// height of its slide above the bottom dead centre, and the check of a
// load–stroke curve against it: the largest share of the allowed force, the
// travel against the stroke, the work against the energy of a stroke.
#include "LoadStroke.h"
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace prolis::press {

enum class PressType { Hydraulic = 0, Crank = 1 };

struct Press {
    int id = 0;
    QString nazev;
    int typ = 0;               // PressType
    double sila = 0;           // the nominal force F_N [kN]
    double zdvih = 0;          // the stroke [mm]
    double jmenovitaDraha = 0; // crank: the height above the bottom dead centre of F_N [mm]
    double ojnice = 0;         // crank: the connecting rod [mm]; 0 not given
    double energie = 0;        // the energy of a stroke in continuous running [J]; 0 not given
    bool operator==(const Press&) const = default;
};

// The table's column names, in order (the JSON keys of a press file).
const QStringList& columnNames();
// "hydraulický", "mechanický klikový".
QString typeName(int typ);

// Refused (Invalid) naming the field of the first impossible value: a type
// other than 0 or 1, a force or stroke not above 0, a crank's nominal
// distance outside (0; stroke) (a hydraulic press's outside [0; stroke)), a
// rod given but not longer than half the stroke, a negative energy, an empty
// name, a value that is no finite number.
Checked checkPress(const Press& p);

// One press as a JSON object with the table's column names (`id` may be left
// out); refused (Invalid) naming a missing, repeated, unknown or non-numeric
// key and any impossible value. `source` names the file in the texts.
Outcome<Press> pressFromJson(const QByteArray& text, const QString& source);
// The object of one press, every column, numbers at full precision.
QByteArray pressJson(const Press& p);
// A list of presses as an array of such objects (the export of MatEdit,
// `prolis-calc presses`).
QByteArray pressesJson(const QList<Press>& presses);
// The array of an export read back; refused naming the entry and the key.
Outcome<QList<Press>> pressesFromJson(const QByteArray& text, const QString& source);

// The force [kN] the press allows with its slide `h` mm above the bottom dead
// centre; none above its stroke or below 0. A hydraulic press its nominal
// force; a crank press the force whose torque on the crank is that of the
// nominal force at the nominal distance, at most the nominal force.
std::optional<double> allowedForce(const Press& p, double h);

// Where the slide of a crank press stands after the crank turned `alpha`
// from the bottom dead centre [mm], and the lever arm of the slide's force on
// the crank there [mm] (both by the rod when the press has one).
double crankHeight(const Press& p, double alpha);
double leverArm(const Press& p, double alpha);

struct CheckedPoint {
    double s = 0, h = 0, F = 0;
    std::optional<double> allowed; // none above the stroke
};

struct PressVerdict {
    QList<CheckedPoint> points;
    double utilisationPercent = 0; // the largest F / F allowed of the points within the stroke
    int worst = -1;                // the point of that share
    double travelMm = 0;
    double workJ = 0;
    bool suitable = false;
    QStringList reasons; // why not, each a sentence
};

inline const QString VerdictSuitable = QStringLiteral("Lis vyhoví");
inline const QString VerdictUnsuitable = QStringLiteral("Lis nevyhoví");
inline const QString MsgNoPresses = QStringLiteral("V databázi nejsou žádné lisy.");

// The points of a curve with the slide's height and no allowed force.
QList<CheckedPoint> pointsOf(const LoadStroke& curve);

// The curve checked against the press (a press that passed checkPress). The
// forming ends at the bottom dead centre: point i stands at h = s_last − s_i.
PressVerdict checkCurve(const LoadStroke& curve, const Press& press);

} // namespace prolis::press
