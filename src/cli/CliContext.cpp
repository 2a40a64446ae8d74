// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliContext.h"
#include "cli/PathChecks.h"

#include <omp.h>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/Settings.h"

namespace pelora {

namespace {
std::vector<CommandAdder>& Registry() {
  static std::vector<CommandAdder> adders;
  return adders;
}
}  // namespace

CommandRegistration::CommandRegistration(CommandAdder adder) {
  Registry().push_back(adder);
}
const std::vector<CommandAdder>& RegisteredCommands() {
  return Registry();
}

void CliContext::Prepare(UserSettings& user, bool keepDefaults) {
  user.Format.DecimalSeparator = DecimalComma ? ',' : '.';
  if (Threads > 0) omp_set_num_threads(Threads);
  Host.Quiet = Quiet;
  Host.Verbose = Verbose;
  // A command line run from a project's folder leaves nothing there it was not asked for.
  user.DefaultsFileName =
      SettingsFile.empty() ? ConfigDefaultsFileName() : ExpandFileName(SettingsFile);
  // Start-up replaces a file it cannot use with the defaults. A full record whose values
  // are broken is the user's settings gone wrong: a script must hear of it, and the file
  // stays as it is.
  RefuseNonFile(user.DefaultsFileName);
  if (FileExists(user.DefaultsFileName)) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = ReadWholeFile(user.DefaultsFileName);
    } catch (const IoError&) {
      // Unreadable: start-up's own replacement below.
    }
    if (bytes.size() >= kSettingsRecordSize) SettingsFromBytes(bytes, user.DefaultsFileName);
  }
  if (!keepDefaults && !FileExists(user.DefaultsFileName)) {
    user.Settings = AnalysisSettings{};
    user.Report = ReportSettings{};
    return;
  }
  ReadDefaultsAtStart(user);
}

void AddGlobalOptions(CLI::App& app, CliContext& ctx) {
  app.add_flag("--decimal-comma", ctx.DecimalComma,
               "the system's decimal separator is ',' for this run");
  app.add_option("--settings", ctx.SettingsFile,
                 "user defaults file (default: $XDG_CONFIG_HOME/pelora/UserDefault.usd, "
                 "or ~/.config/pelora/UserDefault.usd)");
  // The thread runtime cannot start tens of thousands of workers; a bound keeps a typo a
  // usage error instead of a crash.
  app.add_option("--threads", ctx.Threads,
                 "worker threads, 1 to " + std::to_string(kMaxThreads) + " (default 0: all cores)")
      ->check(CLI::Range(0, kMaxThreads));
  app.add_flag("-q,--quiet", ctx.Quiet, "no progress output");
  app.add_flag("-v,--verbose", ctx.Verbose, "the time each long operation took, on stderr");
  app.add_flag("--json", ctx.Json,
               "print the result, or the error, as one JSON object on standard output "
               "(keys: docs/cli-json.md)");
}

void AddJsonFlag(CLI::App& cmd, CliContext& ctx) {
  cmd.add_flag("--json", ctx.Json,
               "print the result, or the error, as one JSON object on standard output "
               "(keys: docs/cli-json.md)");
}

std::pair<int, int> ParsePair(const std::string& text, const std::string& option) {
  auto comma = text.find(',');
  auto a = comma == std::string::npos ? std::nullopt : TryParseInt(text.substr(0, comma));
  auto b = comma == std::string::npos ? std::nullopt : TryParseInt(text.substr(comma + 1));
  if (!a || !b) throw CLI::ValidationError(option, "'" + text + "' is not of the form X,Y");
  return {static_cast<int>(*a), static_cast<int>(*b)};
}

void AddProjectRepairOptions(CLI::App& cmd, CliContext& ctx) {
  cmd.add_option_function<std::string>(
         "--tile-dir", [&ctx](const std::string& folder) { ctx.Host.FolderAnswer = folder; },
         "new folder of the tiles when they were moved")
      ->check(ExistingDirectory);
  cmd.add_option_function<std::string>(
         "--library", [&ctx](const std::string& file) { ctx.Host.OpenAnswer = {file}; },
         "new reference spectra file when it was moved")
      ->check(ExistingFile);
}

}  // namespace pelora
