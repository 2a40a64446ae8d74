#include "core/DefaultsFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/BinaryIO.h"
#include "core/Errors.h"

namespace pelora {

std::string FormDefaultsFileName() {
  return (std::filesystem::current_path() / kDefaultsFileName).string();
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
  if (!std::filesystem::exists(report)) return;
  try {
    user.Report = ReadReportSettingsFile(report);
  } catch (const Error& e) {
    std::fprintf(stderr, "pelora: warning: %s; the report uses its default settings\n", e.what());
  }
}

void SetDefaults(UserSettings& user) {
  user.DefaultsFileName = FormDefaultsFileName();
  user.Settings = AnalysisSettings{};
  WriteDefaultsFile(user);
}

void WriteDefaultsFile(const UserSettings& user) {
  const std::string name =
      user.DefaultsFileName.empty() ? FormDefaultsFileName() : user.DefaultsFileName;
  const std::vector<std::uint8_t> bytes = SettingsToBytes(user.Settings);
  std::error_code ec;
  if (std::filesystem::file_size(name, ec) == bytes.size() && !ec) {
    try {
      if (ReadWholeFile(name) == bytes) return;
    } catch (const Error&) {
      // unreadable: written anew below
    }
  }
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
    std::fprintf(stderr, "pelora: warning: %s; the settings hold for this run only\n", e.what());
    return false;
  }
}

}  // namespace pelora
