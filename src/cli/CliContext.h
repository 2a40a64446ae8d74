// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every pelora-cli command shares: the global options and the terminal host.
#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli/PathChecks.h"
#include "core/CliHost.h"
#include "core/Workspace.h"

namespace pelora {

// The most worker threads --threads takes.
constexpr int kMaxThreads = 1024;

struct CliContext {
  bool DecimalComma = false;
  std::string SettingsFile;  // empty: "UserDefault.usd" in the user's configuration folder
  int Threads = 0;           // 0: all cores
  bool Quiet = false;
  bool Verbose = false;  // -v: the time each long operation took, on stderr
  bool Json = false;     // the command's --json: its result (or its error) as one JSON object
  CliHost Host;
  int ExitCode = 0;  // a command sets 1 when part of its work failed

  // This run's decimal separator and thread count, then the settings from the
  // defaults file (written with the defaults when missing or short, as at program start;
  // a whole file with a value outside its range is an error naming it, and is kept).
  // A command that only reads (info) passes keepDefaults false: the settings are read
  // when the file is there, and nothing is written.
  void Prepare(UserSettings& user, bool keepDefaults = true);
};

// Each command lives in its own file (Command<Name>.cpp) and registers itself with
//   static const CommandRegistration reg(AddNameCommand);
// so that adding a command touches no other file.
using CommandAdder = void (*)(CLI::App& app, CliContext& ctx);
struct CommandRegistration {
  explicit CommandRegistration(CommandAdder adder);
};
const std::vector<CommandAdder>& RegisteredCommands();

// The options every command takes, before or after its name: --decimal-comma,
// --settings, --threads, -q, -v and --json (the program's own; a command's --json is the same).
void AddGlobalOptions(CLI::App& app, CliContext& ctx);

// The --json flag every command that produces a result takes.
void AddJsonFlag(CLI::App& cmd, CliContext& ctx);
// --tile-dir and --library of a command that loads a project: where its moved files are now
// (the project's own folder is looked at first, without them).
void AddProjectRepairOptions(CLI::App& cmd, CliContext& ctx);

// "X,Y" -> two integers; CLI::ValidationError otherwise.
std::pair<int, int> ParsePair(const std::string& text, const std::string& option);

}  // namespace pelora
