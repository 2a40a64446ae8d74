// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PoissonInterval.h"

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "core/Errors.h"

namespace pelora {

namespace {

void CheckArguments(double n, double level) {
  if (!(n >= 0) || !std::isfinite(n))
    throw RangeError("a count for a confidence interval must be 0 or more");
  if (!(level > 0 && level < 1)) throw RangeError("a confidence level must lie between 0 and 1");
}

}  // namespace

CountInterval PoissonInterval(double n, double level) {
  CheckArguments(n, level);
  const double alpha = 1 - level;
  CountInterval c;
  c.Low = n > 0 ? boost::math::gamma_p_inv(n, alpha / 2) : 0.0;
  c.High = boost::math::gamma_p_inv(n + 1, 1 - alpha / 2);
  return c;
}

double PoissonUpperLimit(double n, double level) {
  CheckArguments(n, level);
  return boost::math::gamma_p_inv(n + 1, level);
}

}  // namespace pelora
