// pelora-cli library: a copy of a reference spectra file in another spectroscopy mode.
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "library/RefSpecCopy.h"

namespace pelora {

namespace {

struct LibraryOptions {
  std::string Library;
  std::string CopyTo;
  std::string From;
  std::string To;
};

void AddLibraryCommand(CLI::App& app, CliContext& ctx) {
  auto opt = std::make_shared<LibraryOptions>();
  auto* cmd = app.add_subcommand(
      "library",
      "Copy a reference spectra file into a folder, converting its values to another mode");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("--library", opt->Library, "reference spectra file (.txt)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--copy-to", opt->CopyTo, "folder of the copy (created when missing)")
      ->required();
  cmd->add_option("--from", opt->From, "mode of the file's values: A, T or %T")
      ->required()
      ->check(modes);
  cmd->add_option("--to", opt->To, "mode of the copy: A, T or %T")->required()->check(modes);
  cmd->callback([opt, &ctx] {
    Workspace ws;
    ctx.Prepare(ws);
    RefSpecCopyRequest request{opt->Library, opt->CopyTo, opt->From, opt->To};
    auto written = ConvertRefSpecOKBitBtnClick(ws, ctx.Host, request);
    if (!written) {
      ctx.ExitCode = 1;
      return;
    }
    std::printf("%s\n", written->c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddLibraryCommand);

}  // namespace pelora
