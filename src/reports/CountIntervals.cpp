// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/CountIntervals.h"

#include <algorithm>

#include "reports/PoissonInterval.h"

namespace pelora {

void AddCountIntervals(std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                       const std::optional<double>& blankFraction) {
  for (SummaryRow& r : rows) {
    const CountInterval c = PoissonInterval(r.Count, kCountConfidence);
    r.CountLow = c.Low;
    r.CountHigh = c.High;
    r.CountFilterLow.reset();
    r.CountFilterHigh.reset();
    r.ConcentrationLow.reset();
    r.ConcentrationHigh.reset();
    if (!r.CountFilter || !sample.Fraction) continue;
    double blankOnFilter = 0;
    if (r.BlankCount) {
      if (!blankFraction) continue;
      blankOnFilter = *r.BlankCount / *blankFraction;
    }
    r.CountFilterLow = std::max(0.0, c.Low / *sample.Fraction - blankOnFilter);
    r.CountFilterHigh = std::max(0.0, c.High / *sample.Fraction - blankOnFilter);
    if (r.ConcentrationPerL && sample.VolumeL) {
      r.ConcentrationLow = *r.CountFilterLow / *sample.VolumeL;
      r.ConcentrationHigh = *r.CountFilterHigh / *sample.VolumeL;
    }
  }
}

}  // namespace pelora
