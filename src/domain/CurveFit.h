#pragma once
// Constants from a measured flow curve (its points: PointsFile.h): one
// least-squares fit per law (the four flow-stress equations and
// the polynomial work law), each judged through the flow-stress model as it
// evaluates the stored constants. A fit that cannot be made says why; no fit
// ever gives a number that is not finite.
#include "Data.h"
#include "FitNumerics.h"
#include "FlowModel.h"
#include "PointsFile.h"
#include "core/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace prolis::fit {

struct Options {
    std::optional<double> phiMax; // default: the largest measured φ
    std::optional<double> phiStr; // no default
    bool polytropaC = true;       // c of Polytropa free (kept 0 when it does not help)
    int fDegree = 5;              // of F in the rational function
    int dDegree = 0;              // of D (0: constant, √(4000/π))
    int workDegree = 5;           // of the polynomial work law (1..9)
};

enum class FitKind { Polytropa, Polynom3, Polynom5, Racionalni, WorkPolynom };

// The constants one law of a fit sets in a material record, by column.
struct Law {
    bool work = false; // a work law (J/mm^3) rather than a flow stress (MPa)
    QStringList columns;
    std::vector<double> values;
};

enum class FitStatus { Made, TooFewPoints, Refused, NotConverged };

struct Fit {
    FitKind kind = FitKind::Polytropa;
    FitStatus status = FitStatus::Refused;
    QString reason; // why it was not made (a Czech sentence after the caption)
    Quality quality;
    QStringList notes; // the bounds the constants reached, a form fallen back to
    QList<Law> laws;

    bool made() const { return status == FitStatus::Made; }
    QString caption() const;
    QString unit() const;          // "MPa", "J/mm^3"
    EquationKind equation() const; // None for the work law
    void applyTo(Data& d) const;   // its constants into a record
};

struct Fits {
    QList<Fit> fits; // one per kind, in the order of FitKind
    double fimax = 0, fistr = 0;

    const Fit& of(FitKind kind) const { return fits[static_cast<int>(kind)]; }
    // φ(max), φ(str) and the constants of every fit made.
    Data constants() const;
    bool anyMade() const;
    // "Polytropa: …" for every fit not made.
    QStringList reasons() const;
};

// One function per law. The work law starts its integral from the fitted
// Polytropa when there is one.
Fit fitPolytropa(const QList<Point>& points, const Options& options);
Fit fitPolynomial(const QList<Point>& points, FitKind kind); // Polynom3, Polynom5
Fit fitRational(const QList<Point>& points, const Options& options, double phiMax);
Fit fitWork(const QList<Point>& points, const Options& options, const Fit& polytropa);
// Every fit of the curve; refused when nothing at all can be fitted.
Outcome<Fits> fitAll(const QList<Point>& points, const Options& options);

} // namespace prolis::fit
