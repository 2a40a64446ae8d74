// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a report adds to its summary beyond the blank subtraction: the detection limits of
// several procedural blanks, and the recovery of spiked samples.
#include <string>
#include <vector>

#include "reports/Recovery.h"
#include "reports/SampleReport.h"

namespace pelora {

// The blanks of a sample's detection limits: those given (--blank, each once), else the
// sidecar's "blank_projects", else its "blank_project".
std::vector<std::string> LimitBlankProjects(const std::vector<std::string>& given,
                                            const SampleMetadata& metadata);

// Loads each blank in turn (only one is held at a time) with load, takes its particles as
// the report counts them and its metadata's facts (the sample's filter size where it gives
// none), and fills the rows' detection limits. report.LimitBlankFiles names the blanks.
void AddBlankLimits(SampleReport& report, const std::vector<std::string>& blankProjects,
                    const BlankLoader& load);

// The recovery-corrected columns from the table; report.RecoveryFile names it.
void AddRecoveryTo(SampleReport& report, const RecoveryTable& table);

}  // namespace pelora
