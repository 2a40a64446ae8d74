// pelora-cli: the unattended front end over the same core functions as the desktop program.
#include <cstdio>

#include "PeloraVersion.h"
#include "cli/CliContext.h"
#include "core/Errors.h"

int main(int argc, char** argv) {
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

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);
    return rc == 0 ? 0 : 2;
  } catch (const pelora::Error& e) {
    std::fprintf(stderr, "pelora-cli: error: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelora-cli: error: %s\n", e.what());
    return 1;
  }
  return ctx.ExitCode;
}
