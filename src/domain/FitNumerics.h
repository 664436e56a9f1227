#pragma once
// The numerical routines of the fits: least squares of powers, the quality of
// a fitted curve against the points, and the shortest decimal constants that
// keep a fitted curve where it was.
#include "PointsFile.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

namespace prolis::fit {

struct Quality {
    double r2 = 0;
    double maxDeviation = 0;        // in the fit's unit (MPa; J/mm^3 for the work law)
    double maxDeviationPercent = 0; // of the measured value
    double phiMin = 0, phiMax = 0;
};

// Least squares of y against Σ c_j x^(first + j), j < count (QR on a basis
// scaled in x and y); nothing when the points do not determine the
// coefficients or they leave the doubles.
std::optional<std::vector<double>> powerFit(const QList<double>& x, const QList<double>& y, int first,
                                            int count);

// R², the largest deviations and the φ range of `model` against the points;
// nothing when the model has no finite value at one of them. A curve
// without variance is judged by its residual: R² 1 when that is at the
// rounding level of the values.
std::optional<Quality> quality(const QList<Point>& points, const std::function<double(double)>& model);

// The shortest decimal texts (as values) for the constants of `fitted` that
// keep `model` within `tolerance` of the full-precision curve at `strains`.
std::vector<double> shortestConstants(const std::vector<double>& fitted,
                                      const std::function<double(const std::vector<double>&, double)>& model,
                                      const QList<double>& strains, double tolerance);

} // namespace prolis::fit
