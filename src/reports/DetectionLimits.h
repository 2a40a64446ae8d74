// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Limits of detection and quantification from procedural blanks, per polymer, size class and
// shape (the rows of the summary), as counts in the sample's analysed area: a blank's count
// is scaled by the sample's fraction analysed over the blank's when both are known, taken as
// it is otherwise (the same area analysed).
//
// Three blanks or more whose counts vary: LOD = mean + 3.29 · sd, LOQ = mean + 10 · sd, sd the
// sample standard deviation of the blank counts (Currie 1968; 3.29 = 2 · 1.645, a 5 % chance
// each of a false detection and of a missed one). Fewer blanks, or blanks that all agree (sd 0):
// LOD = the one-sided 95 % upper Poisson limit of the blanks' summed count, per blank (then
// scaled); LOQ =
// LOD · 10 / 3.29, Currie's ratio of the two.
#include <string>
#include <vector>

#include "reports/SampleSummary.h"

namespace pelora {

struct DetectionLimit {
  double Lod = 0, Loq = 0;
  std::string Method;
};

// The limits of the counts seen in n blanks, each to be multiplied by its scale (all 1 when
// scales is empty): the mean and sd are those of the scaled counts, the Poisson limit is taken
// on the counts as seen and scaled by the mean scale, so that blanks of nothing still give a
// limit in the sample's terms. RangeError without blanks or with scales of another length.
DetectionLimit DetectionLimitOf(const std::vector<double>& blankCounts,
                                const std::vector<double>& scales = {});

// Fills Lod, Loq, LodMethod and BelowLod of every row from the blanks; nothing without blanks.
void AddDetectionLimits(std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                        const std::vector<BlankSample>& blanks);

}  // namespace pelora
