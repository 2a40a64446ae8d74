#include "core/DefaultsFile.h"

#include <filesystem>

#include "core/BinaryIO.h"

namespace pelora {

std::string FormDefaultsFileName() { return (std::filesystem::current_path() / kDefaultsFileName).string(); }

void ReadDefaultsAtStart(Workspace& ws) {
  if (ws.DefaultsFileName.empty()) ws.DefaultsFileName = FormDefaultsFileName();
  try {
    ws.Settings = SettingsFromBytes(ReadWholeFile(ws.DefaultsFileName), ws.DefaultsFileName);
  } catch (const Error&) {
    ws.Settings = AnalysisSettings{};
    WriteDefaultsFile(ws);
  }
}

void SetDefaults(Workspace& ws) {
  ws.DefaultsFileName = FormDefaultsFileName();
  ws.Settings = AnalysisSettings{};
  WriteDefaultsFile(ws);
}

void WriteDefaultsFile(const Workspace& ws) {
  std::string name = ws.DefaultsFileName.empty() ? FormDefaultsFileName() : ws.DefaultsFileName;
  WriteFileAtomic(name, SettingsToBytes(ws.Settings));
}

}  // namespace pelora
