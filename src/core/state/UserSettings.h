// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/NumberFormat.h"
#include "core/ReportSettings.h"
#include "core/Settings.h"

namespace pelora {

// What the user chose and what is kept between runs: the defaults file and the report
// settings beside it, and how numbers are written.
struct UserSettings {
  FormatSettings Format;
  AnalysisSettings Settings;
  std::string DefaultsFileName;  // "UserDefault.usd" expanded when last formed
  ReportSettings Report;         // from the report settings file beside it
};

}  // namespace pelora
