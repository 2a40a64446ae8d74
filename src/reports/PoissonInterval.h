// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact (Garwood) confidence intervals on a Poisson count: the limits are the gamma
// quantiles that make the chance of the count at most (or at least) what was seen α/2,
// taken from Boost.Math rather than from a series of our own.
namespace pelora {

struct CountInterval {
  double Low = 0, High = 0;
};

// The two-sided interval at `level` (0.95: 95 %) on the mean of a Poisson variable seen
// as n: low = Γ⁻¹(n, α/2) (0 for n = 0), high = Γ⁻¹(n + 1, 1 − α/2), α = 1 − level.
// 0 → [0, 3.689], 10 → [4.795, 18.39] at 95 %. RangeError for n < 0 or a level outside (0, 1).
CountInterval PoissonInterval(double n, double level = 0.95);

// The one-sided upper limit at `level`: Γ⁻¹(n + 1, level).
double PoissonUpperLimit(double n, double level);

}  // namespace pelora
