#pragma once
// What every pelora-cli command shares: the global options and the terminal host.
#include <CLI/CLI.hpp>
#include <string>

#include "core/CliHost.h"
#include "core/Workspace.h"

namespace pelora {

struct CliContext {
  bool DecimalComma = false;
  std::string SettingsFile;  // empty: "UserDefault.usd" in the current directory
  int Threads = 0;           // 0: all cores
  bool Quiet = false;
  CliHost Host;
  int ExitCode = 0;  // a command sets 1 when part of its work failed

  // This run's decimal separator and thread count, then the settings from the
  // defaults file (written with the defaults when missing or short, as at program start).
  void Prepare(Workspace& ws);
};

// Each command lives in its own file and registers itself here.
void AddInfoCommand(CLI::App& app, CliContext& ctx);
void AddDeriveCommand(CLI::App& app, CliContext& ctx);
void AddSpectrumCommand(CLI::App& app, CliContext& ctx);
void AddExportTileCommand(CLI::App& app, CliContext& ctx);
void AddOverviewCommand(CLI::App& app, CliContext& ctx);
void AddDemoDataCommand(CLI::App& app, CliContext& ctx);

// "X,Y" -> two integers; CLI::ValidationError otherwise.
std::pair<int, int> ParsePair(const std::string& text, const std::string& option);

}  // namespace pelora
