// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The method's recovery from spiked samples: a JSON file of the particles added to clean
// samples and those the method found again, per polymer and (optionally) size class:
//
//   {"spikes": [{"polymer": "PE", "size_class": "20-50", "added": 50, "found": 41},
//               {"polymer": "PP", "added": 30, "found": 24}]}
//
// Entries of the same polymer and class are summed; recovery = Σ found / Σ added. An entry
// without "size_class" stands for every class of its polymer that has no entry of its own.
#include <optional>
#include <string>
#include <vector>

#include "reports/SampleSummary.h"

namespace pelora {

struct RecoveryEntry {
  std::string Polymer, SizeClass;  // SizeClass empty: every class of the polymer
  double Added = 0, Found = 0;
};

struct RecoveryTable {
  std::vector<RecoveryEntry> Entries;  // summed per polymer and class, in file order
  std::string File;
};

// ConvertError for text that is no JSON or of the wrong shape, RangeError for counts that are
// negative or an "added" of 0, each naming `name`.
RecoveryTable ParseRecovery(const std::string& text, const std::string& name);
// IoError naming the file when it cannot be read.
RecoveryTable ReadRecovery(const std::string& path);

// The recovery (found / added) of a polymer and class, the class's own entry before the
// polymer's; none when neither is given.
std::optional<double> RecoveryOf(const RecoveryTable& t, const std::string& polymer,
                                 const std::string& sizeClass);

// Fills Recovery and the corrected filter count and concentration (divided by the recovery)
// where the table and the row's counts allow; the uncorrected values stay as they are.
void AddRecovery(std::vector<SummaryRow>& rows, const RecoveryTable& table);

}  // namespace pelora
