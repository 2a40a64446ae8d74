#include "reports/SizeClasses.h"

#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

std::vector<double> DefaultSizeEdges() {
  return {10, 20, 50, 100, 200, 500, 1000, 5000};
}

void CheckSizeEdges(const std::vector<double>& edges, const std::string& where) {
  if (edges.empty()) throw RangeError(where + ": no size class edge given");
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (!std::isfinite(edges[k]) || edges[k] <= 0)
      throw RangeError(where + ": size class edge " + FormatGeneral(edges[k], '.') +
                       " is not a length above 0");
    if (k > 0 && edges[k] <= edges[k - 1])
      throw RangeError(where + ": size class edges must ascend, but " +
                       FormatGeneral(edges[k], '.') + " follows " +
                       FormatGeneral(edges[k - 1], '.'));
  }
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

bool IsFibre(double minFeret, double maxFeret, double ratio) {
  return maxFeret >= ratio * minFeret;
}

}  // namespace pelora
