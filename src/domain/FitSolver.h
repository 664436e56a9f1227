#pragma once
// Levenberg–Marquardt for the fits (the domain's own sources only: it brings
// Eigen with it).
#include <Eigen/Dense>
#include <functional>

namespace prolis::fit {

using Vector = Eigen::VectorXd;

// The minimum found and whether Levenberg–Marquardt says it converged (the
// tolerance statuses mean no further reduction is possible: converged at the
// precision of the doubles).
struct Minimum {
    Vector x;
    bool converged;
};

// The minimum of the sum of squares of `values` residuals that `f` gives,
// from `start` (numerical derivatives).
Minimum minimize(Vector start, int values, std::function<void(const Vector&, Vector&)> f);

} // namespace prolis::fit
