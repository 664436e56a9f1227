#pragma once
// The load–stroke curve of a calculation of either process, from its own
// numbers and material: the force along the travel of the punch, and the
// work of the stroke.
#include "Process.h"
#include "core/Outcome.h"

#include <QList>
#include <QString>

namespace prolis::press {

struct CurvePoint {
    double s = 0; // travel [mm]
    double F = 0; // force [kN]
};

struct LoadStroke {
    QList<CurvePoint> points; // travel ascending
    double workJ = 0;         // the trapezoid rule over the points [kN·mm = J]
    int leftOut = 0;          // points where the material law cannot be evaluated
};

inline constexpr int CurveSteps = 50; // 51 points

// The curve of a forward calculation (the container shortens: the stress of
// its entry along the rest of the billet) or of a backward one (the bottom
// thins from h0 to b: the punch force by the calculation's steps at each
// thickness, after the touch at (0; 0)). Refused (Invalid) for a calculation
// without numbers (read from a file of the first version) and for one of
// which no point can be computed; Unsupported for a process without a curve.
Outcome<LoadStroke> loadStroke(const proc::Calculation& c);

// The work under the points by the trapezoid rule [J].
double strokeWork(const QList<CurvePoint>& points);

// What a window says of the points it had to leave out.
QString leftOutText(int count);

inline const QString MsgNoNumbers = QStringLiteral(
    "Výpočet byl načten ze souboru bez čísel výpočtu (první verze); průběh síly z něj nelze spočítat.\r"
    "Spočítejte jej znovu.");
inline const QString MsgNoPoint = QStringLiteral("Průběh síly nemá žádný spočitatelný bod.");

} // namespace prolis::press
