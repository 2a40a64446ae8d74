// pelora-cli: the unattended front end over the same core functions as the desktop program.
#include <cstdio>
#include <cstring>

#include "PeloraVersion.h"
#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "core/Errors.h"
#include "core/RetiredFiles.h"
#include "core/WaitPolicy.h"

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

const char* KindOf(const pelora::Error& e) {
  if (dynamic_cast<const pelora::IoError*>(&e)) return "io";
  if (dynamic_cast<const pelora::ConvertError*>(&e)) return "convert";
  if (dynamic_cast<const pelora::RangeError*>(&e)) return "range";
  return "other";
}

}  // namespace

int main(int argc, char** argv) {
  pelora::PreferPassiveWaiting(argv);
  // The results a run replaced are removed after it has ended, not during its own time.
  pelora::SetRetiredRemoval(pelora::RetiredRemoval::Background);
  struct DetachRemovals {
    ~DetachRemovals() { pelora::FinishRetiredRemovals(true); }
  } detachRemovals;
  pelora::CliContext ctx;
  CLI::App app{"Pelora command line: FTIR chemical images of filter samples, unattended",
               "pelora-cli"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "pelora-cli " PELORA_VERSION);
  app.add_flag("--decimal-comma", ctx.DecimalComma,
               "the system's decimal separator is ',' for this run");
  app.add_option("--settings", ctx.SettingsFile,
                 "user defaults file (default: UserDefault.usd in the current directory)");
  // The thread runtime cannot start tens of thousands of workers; a bound keeps a typo a
  // usage error instead of a crash.
  app.add_option(
         "--threads", ctx.Threads,
         "worker threads, 1 to " + std::to_string(pelora::kMaxThreads) + " (default 0: all cores)")
      ->check(CLI::Range(0, pelora::kMaxThreads));
  app.add_flag("-q,--quiet", ctx.Quiet, "no progress output");

  for (auto add : pelora::RegisteredCommands()) add(app, ctx);

  const bool json = AskedForJson(argc, argv);
  auto fail = [&](const char* kind, const char* message, int status) {
    std::fprintf(stderr, "pelora-cli: error: %s\n", message);
    if (json || ctx.Json) pelora::PrintJson(pelora::ErrorJson(kind, message));
    return status;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    if (!(json || ctx.Json)) return app.exit(e) == 0 ? 0 : 2;
    std::fprintf(stderr, "%s\n", e.what());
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
