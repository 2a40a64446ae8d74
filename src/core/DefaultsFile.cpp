// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DefaultsFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/ProgramName.h"
#include "core/platform/Platform.h"

namespace pelora {

std::string FormDefaultsFileName() {
  return platform::Utf8FromPath(std::filesystem::current_path() / kDefaultsFileName);
}

std::string ConfigDefaultsFileName() {
  std::filesystem::path folder;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && platform::PathFromUtf8(xdg).is_absolute()) {
    folder = platform::PathFromUtf8(xdg);
  } else {
    const char* home = std::getenv("HOME");
    folder = platform::PathFromUtf8(home != nullptr && *home != '\0' ? home : "/") / ".config";
  }
  return platform::Utf8FromPath(folder / "pelora" / kDefaultsFileName);
}

std::string DesktopDefaultsFileName() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (!ec && platform::FolderWritable(platform::Utf8FromPath(here)))
    return platform::Utf8FromPath(here / kDefaultsFileName);
  return ConfigDefaultsFileName();
}

void ReadDefaultsAtStart(UserSettings& user) {
  if (user.DefaultsFileName.empty()) user.DefaultsFileName = FormDefaultsFileName();
  try {
    user.Settings = SettingsFromBytes(ReadWholeFile(user.DefaultsFileName), user.DefaultsFileName);
  } catch (const Error&) {
    user.Settings = AnalysisSettings{};
    KeepDefaultsFile(user);
  }
  user.Report = ReportSettings{};
  const std::string report = ReportSettingsFileName(user.DefaultsFileName);
  if (!std::filesystem::exists(platform::PathFromUtf8(report))) return;
  try {
    user.Report = ReadReportSettingsFile(report);
  } catch (const Error& e) {
    std::fprintf(stderr, "%s: warning: %s; the report uses its default settings\n",
                 ProgramName().c_str(), e.what());
  }
}

void SetDefaults(UserSettings& user) {
  user.DefaultsFileName = DesktopDefaultsFileName();
  user.Settings = AnalysisSettings{};
  WriteDefaultsFile(user);
}

void WriteDefaultsFile(const UserSettings& user) {
  const std::string name =
      user.DefaultsFileName.empty() ? FormDefaultsFileName() : user.DefaultsFileName;
  const std::vector<std::uint8_t> bytes = SettingsToBytes(user.Settings);
  std::error_code ec;
  if (std::filesystem::file_size(platform::PathFromUtf8(name), ec) == bytes.size() && !ec) {
    try {
      if (ReadWholeFile(name) == bytes) return;
    } catch (const Error&) {
      // unreadable: written anew below
    }
  }
  // The configuration folder may not be there yet on a first run; a failure to make it
  // is the write's own error below.
  const std::filesystem::path parent = platform::PathFromUtf8(name).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  WriteFileAtomic(name, bytes);
}

void WriteReportSettings(const UserSettings& user) {
  const std::string name =
      user.DefaultsFileName.empty() ? FormDefaultsFileName() : user.DefaultsFileName;
  WriteReportSettingsFile(ReportSettingsFileName(name), user.Report);
}

bool KeepDefaultsFile(const UserSettings& user) {
  try {
    WriteDefaultsFile(user);
    return true;
  } catch (const Error& e) {
    std::fprintf(stderr, "%s: warning: %s; the settings hold for this run only\n",
                 ProgramName().c_str(), e.what());
    return false;
  }
}

}  // namespace pelora
