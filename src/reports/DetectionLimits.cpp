// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DetectionLimits.h"

#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "core/Errors.h"
#include "reports/PoissonInterval.h"
#include "reports/SizeClasses.h"

namespace pelora {

namespace {

constexpr double kLodFactor = 3.29, kLoqFactor = 10;

std::string BlanksText(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " blank" : " blanks");
}

}  // namespace

DetectionLimit DetectionLimitOf(const std::vector<double>& blankCounts,
                                const std::vector<double>& scales) {
  const std::size_t n = blankCounts.size();
  if (n == 0) throw RangeError("a detection limit needs at least one blank");
  if (!scales.empty() && scales.size() != n)
    throw RangeError("a detection limit needs one scale for each blank");
  std::vector<double> scaled = blankCounts;
  double scaleSum = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double f = scales.empty() ? 1.0 : scales[k];
    scaled[k] *= f;
    scaleSum += f;
  }
  const double sum = std::accumulate(blankCounts.begin(), blankCounts.end(), 0.0);
  const double mean = std::accumulate(scaled.begin(), scaled.end(), 0.0) / static_cast<double>(n);
  double sd = 0;
  if (n >= 3) {
    double ss = 0;
    for (double c : scaled) ss += (c - mean) * (c - mean);
    sd = std::sqrt(ss / static_cast<double>(n - 1));
  }
  DetectionLimit d;
  if (n >= 3 && sd > 0) {
    d.Lod = mean + kLodFactor * sd;
    d.Loq = mean + kLoqFactor * sd;
    d.Method = "mean + 3.29 sd of " + BlanksText(n);
  } else {
    d.Lod =
        PoissonUpperLimit(sum, 0.95) / static_cast<double>(n) * (scaleSum / static_cast<double>(n));
    d.Loq = d.Lod * kLoqFactor / kLodFactor;
    d.Method = "95 % upper Poisson limit of " + BlanksText(n);
  }
  return d;
}

void AddDetectionLimits(std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                        const std::vector<BlankSample>& blanks) {
  if (blanks.empty()) return;
  using Key = std::tuple<std::string, std::string, std::string>;
  std::vector<std::map<Key, int>> counts(blanks.size());
  for (std::size_t b = 0; b < blanks.size(); ++b)
    for (const ReportParticle& p : blanks[b].Particles)
      ++counts[b][{p.Polymer, p.SizeClass, ShapeName(p.Fibre)}];
  for (SummaryRow& r : rows) {
    std::vector<double> seen, scales;
    for (std::size_t b = 0; b < blanks.size(); ++b) {
      const auto it = counts[b].find({r.Polymer, r.SizeClass, r.Shape});
      seen.push_back(it == counts[b].end() ? 0 : it->second);
      const std::optional<double>& fb = blanks[b].Quantities.Fraction;
      scales.push_back(sample.Fraction && fb && *fb > 0 ? *sample.Fraction / *fb : 1.0);
    }
    const DetectionLimit d = DetectionLimitOf(seen, scales);
    r.Lod = d.Lod;
    r.Loq = d.Loq;
    r.LodMethod = d.Method;
    r.BelowLod = r.Count < d.Lod;
  }
}

}  // namespace pelora
