// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Size classes by maximum Feret diameter and the fibre/fragment rule, as a lab reports them.
#include <string>
#include <vector>

#include "reports/Feret.h"

namespace pelora {

// Class edges in µm, ascending: the settings' defaults. The edges and the fibre ratio are
// checked by CheckSizeClassEdges and CheckFibreRatio (core/ReportSettings.h).
std::vector<double> DefaultSizeEdges();

// Each class holds its lower edge and not its upper one: [lo, hi). A particle below the first
// edge is "below", one at or above the last edge is "above"; the others are "lo-hi" with the
// edges in µm written as the shortest number ("10-20", "2.5-10").
std::string SizeClassOf(const std::vector<double>& edges, double maxFeretUm);
// Every label in ascending order: "below", the classes, "above".
std::vector<std::string> SizeClassLabels(const std::vector<double>& edges);

// A fibre when the maximum Feret is at least `ratio` times the minimum; else a fragment. The
// tie is decided exactly (FeretAtLeast), so a particle whose aspect equals the ratio is a fibre.
bool IsFibre(const FeretDiameters& feret, double ratio);
inline const char* ShapeName(bool fibre) {
  return fibre ? "fibre" : "fragment";
}

}  // namespace pelora
