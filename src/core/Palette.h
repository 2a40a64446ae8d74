// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heat map palette: a colour range from red (lowest value) through light
// yellow to blue (highest value) in 30 steps. Both the desktop and the CLI's
// PNG export colour their cells with it.
#include <array>
#include <cstdint>

namespace pelora {

using Rgb = std::array<std::uint8_t, 3>;

constexpr int kHeatMapSteps = 30;

// The colour of v on a range from lo to hi (values outside are clamped; a
// not-a-number value gets the lowest colour).
Rgb HeatMapColour(double v, double lo, double hi);

}  // namespace pelora
