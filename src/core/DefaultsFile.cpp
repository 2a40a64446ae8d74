#include "core/DefaultsFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/BinaryIO.h"

namespace pelora {

std::string FormDefaultsFileName() {
  return (std::filesystem::current_path() / kDefaultsFileName).string();
}

void ReadDefaultsAtStart(Workspace& ws) {
  if (ws.User.DefaultsFileName.empty()) ws.User.DefaultsFileName = FormDefaultsFileName();
  try {
    ws.User.Settings =
        SettingsFromBytes(ReadWholeFile(ws.User.DefaultsFileName), ws.User.DefaultsFileName);
  } catch (const Error&) {
    ws.User.Settings = AnalysisSettings{};
    KeepDefaultsFile(ws);
  }
  ws.User.Report = ReportSettings{};
  const std::string report = ReportSettingsFileName(ws.User.DefaultsFileName);
  if (!std::filesystem::exists(report)) return;
  try {
    ws.User.Report = ReadReportSettingsFile(report);
  } catch (const Error& e) {
    std::fprintf(stderr, "pelora: warning: %s; the report uses its default settings\n", e.what());
  }
}

void SetDefaults(Workspace& ws) {
  ws.User.DefaultsFileName = FormDefaultsFileName();
  ws.User.Settings = AnalysisSettings{};
  WriteDefaultsFile(ws);
}

void WriteDefaultsFile(const Workspace& ws) {
  const std::string name =
      ws.User.DefaultsFileName.empty() ? FormDefaultsFileName() : ws.User.DefaultsFileName;
  const std::vector<std::uint8_t> bytes = SettingsToBytes(ws.User.Settings);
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

void WriteReportSettings(const Workspace& ws) {
  const std::string name =
      ws.User.DefaultsFileName.empty() ? FormDefaultsFileName() : ws.User.DefaultsFileName;
  WriteReportSettingsFile(ReportSettingsFileName(name), ws.User.Report);
}

bool KeepDefaultsFile(const Workspace& ws) {
  try {
    WriteDefaultsFile(ws);
    return true;
  } catch (const Error& e) {
    std::fprintf(stderr, "pelora: warning: %s; the settings hold for this run only\n", e.what());
    return false;
  }
}

}  // namespace pelora
