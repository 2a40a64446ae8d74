// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A validation against known particles as the front ends give it: JSON, plain text for the
// terminal, and one self-contained HTML page in the sample report's style.
#include <nlohmann/json.hpp>
#include <string>

#include "reports/Validation.h"

namespace pelora {

struct ValidationSources {
  std::string ProjectFile, TruthFile, ParticleFile;  // ParticleFile empty: found anew
  std::string Version;
};

// Figures as {found, found_right, known, known_right, precision, recall, f1}.
nlohmann::ordered_json ValidationJson(const ValidationResult& v, const ValidationSources& sources);
std::string ValidationText(const ValidationResult& v);
std::string ValidationHtmlPage(const ValidationResult& v, const ValidationSources& sources);

}  // namespace pelora
