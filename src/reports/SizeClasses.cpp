// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SizeClasses.h"

#include "core/NumberFormat.h"
#include "core/ReportSettings.h"

namespace pelora {

std::vector<double> DefaultSizeEdges() {
  return ReportSettings{}.sizeClassEdgesUm;
}

std::string SizeClassOf(const std::vector<double>& edges, double maxFeretUm) {
  if (edges.empty() || maxFeretUm < edges.front()) return "below";
  for (std::size_t k = 1; k < edges.size(); ++k)
    if (maxFeretUm < edges[k])
      return FormatGeneral(edges[k - 1], '.') + "-" + FormatGeneral(edges[k], '.');
  return "above";
}

std::vector<std::string> SizeClassLabels(const std::vector<double>& edges) {
  std::vector<std::string> labels = {"below"};
  for (std::size_t k = 1; k < edges.size(); ++k)
    labels.push_back(FormatGeneral(edges[k - 1], '.') + "-" + FormatGeneral(edges[k], '.'));
  labels.push_back("above");
  return labels;
}

bool IsFibre(const FeretDiameters& feret, double ratio) {
  return FeretAtLeast(feret, ratio);
}

}  // namespace pelora
