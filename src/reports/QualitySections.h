// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report page's sections on how far the results can be trusted: the 95 % intervals and
// the detection limits per row ("< LOD" beside a count below it), the recovery-corrected
// counts, and the identifications whose margin over another material is small.
#include <string>
#include <vector>

#include "reports/ReportParticles.h"
#include "reports/SampleSummary.h"

namespace pelora {

// HTML (h2 sections and tables) to stand on the page after the summary tables.
std::string QualitySectionsHtml(const std::vector<SummaryRow>& rows,
                                const std::vector<ReportParticle>& particles);

// The particles whose margin is below kReviewMargin, smallest margin first.
std::vector<const ReportParticle*> ParticlesForReview(const std::vector<ReportParticle>& particles);

}  // namespace pelora
