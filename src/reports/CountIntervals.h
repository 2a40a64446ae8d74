// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 95 % confidence interval of every summary row: exact Poisson on the count found, then
// through the same steps as the count itself. On the filter the interval is the count's over
// the fraction analysed, minus the blank's count over its fraction (the blank taken as
// known, as the point estimate takes it), never below 0; per litre it is that over the
// volume.
#include <optional>
#include <vector>

#include "reports/SampleSummary.h"

namespace pelora {

constexpr double kCountConfidence = 0.95;

// Fills CountLow/High and, where CountFilter and the concentration are given, their limits.
// blankFraction is the blank's fraction analysed (rows with a BlankCount need it for a
// filter count, as SummarizeSample does).
void AddCountIntervals(std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                       const std::optional<double>& blankFraction);

}  // namespace pelora
