// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli: the unattended front end over the same core functions as the desktop program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PeloraVersion.h"
#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "core/Errors.h"
#include "core/Licence.h"
#include "core/ProgramName.h"
#include "core/RetiredFiles.h"
#include "core/WaitPolicy.h"
#include "core/platform/Platform.h"

namespace {

// A usage error can stop the parse before the command's --json flag is read, so the
// arguments themselves decide how an error is told.
bool AskedForJson(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) return false;
    if (std::strcmp(argv[k], "--json") == 0) return true;
  }
  return false;
}

// The first word that is neither an option nor a global option's value, when no command
// has that name; empty otherwise (CLI11 would only say that a command is required).
std::string UnknownCommand(const CLI::App& app, int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (word == "--") return "";
    if (word == "--settings" || word == "--threads") {
      ++k;
      continue;
    }
    if (word.empty() || word[0] == '-') continue;
    try {
      app.get_subcommand(word);
      return "";
    } catch (const CLI::OptionNotFound&) {
      return word;
    }
  }
  return "";
}

const char* KindOf(const pelora::Error& e) {
  if (dynamic_cast<const pelora::IoError*>(&e)) return "io";
  if (dynamic_cast<const pelora::ConvertError*>(&e)) return "convert";
  if (dynamic_cast<const pelora::RangeError*>(&e)) return "range";
  return "other";
}

}  // namespace

int main(int argc, char** narrowArgv) {
  // Every word in UTF-8, as every name the program holds (Windows gives the narrow words
  // in its ANSI code page).
  std::vector<std::string> words = pelora::platform::ProgramArguments(argc, narrowArgv);
  std::vector<char*> wordPointers;
  for (std::string& w : words) wordPointers.push_back(w.data());
  wordPointers.push_back(nullptr);
  char** argv = wordPointers.data();
  pelora::PreferPassiveWaiting(argv);
  // The results a run replaced are removed after it has ended, not during its own time.
  pelora::SetRetiredRemoval(pelora::RetiredRemoval::Background);
  struct DetachRemovals {
    ~DetachRemovals() { pelora::FinishRetiredRemovals(true); }
  } detachRemovals;
  pelora::SetProgramName("pelora-cli");
  pelora::CliContext ctx;
  CLI::App app{"Pelora command line: FTIR chemical images of filter samples, unattended",
               "pelora-cli"};
  app.require_subcommand(1);
  app.set_version_flag("--version",
                       std::string("pelora-cli " PELORA_VERSION "\n") + pelora::kLicenceNotice);
  // The global options are also taken after the command's name, where users put them.
  app.fallthrough();
  pelora::AddGlobalOptions(app, ctx);
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "pelora-cli: error: " + std::string(e.what()) +
           "\nRun 'pelora-cli --help' for the commands and options.\n";
  });

  for (auto add : pelora::RegisteredCommands()) add(app, ctx);

  const bool json = AskedForJson(argc, argv);
  auto fail = [&](const char* kind, const char* message, int status) {
    std::fprintf(stderr, "pelora-cli: error: %s\n", message);
    if (json || ctx.Json) pelora::PrintJson(pelora::ErrorJson(kind, message));
    return status;
  };
  if (const std::string unknown = UnknownCommand(app, argc, argv); !unknown.empty()) {
    const std::string message =
        "unknown command '" + unknown + "'; 'pelora-cli --help' lists the commands";
    std::fprintf(stderr, "pelora-cli: error: %s\n", message.c_str());
    if (json) pelora::PrintJson(pelora::ErrorJson("usage", message));
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    if (!(json || ctx.Json)) return app.exit(e) == 0 ? 0 : 2;
    std::fprintf(stderr, "pelora-cli: error: %s\n", e.what());
    pelora::Json error = pelora::ErrorJson("usage", e.what());
    // An option that names a missing file is refused by the parse itself.
    const std::string message = e.what(), missing = "File does not exist: ";
    const auto at = message.find(missing);
    if (at != std::string::npos && error["error"]["file"].is_null())
      error["error"]["file"] = message.substr(at + missing.size());
    pelora::PrintJson(error);
    return 2;
  } catch (const pelora::Error& e) {
    return fail(KindOf(e), e.what(), 1);
  } catch (const std::exception& e) {
    return fail("other", e.what(), 1);
  }
  // A command that stopped without an error (a question left unanswered), with nothing
  // printed, still answers a script with one object.
  if (ctx.ExitCode != 0 && ctx.Json && !pelora::JsonPrinted())
    pelora::PrintJson(pelora::ErrorJson("other", "the command did not complete"));
  return ctx.ExitCode;
}
