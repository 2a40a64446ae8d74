// SPDX-License-Identifier: GPL-3.0-or-later
// The user defaults file (UserDefault.usd) on any bytes: the start-up read from the
// file, which falls back to the defaults, and the record decoder itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/Workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::vector<std::uint8_t> bytes(data, data + size);
  try {
    const AnalysisSettings s = SettingsFromBytes(bytes, "fuzz.usd");
    // The record is the whole of the settings: written back it is the same record.
    const auto again = SettingsToBytes(s);
    if (again.size() != kSettingsRecordSize) __builtin_trap();
    if (SettingsFromBytes(again, "again.usd") != s && s == s) __builtin_trap();
  } catch (const Error&) {
  }
  Workspace ws;
  ws.User.DefaultsFileName = fuzz::FreshFolder() + kDefaultsFileName;
  fuzz::WriteBytes(ws.User.DefaultsFileName, std::string(bytes.begin(), bytes.end()));
  try {
    ReadDefaultsAtStart(ws.User);
  } catch (const Error&) {
  }
  return 0;
}
