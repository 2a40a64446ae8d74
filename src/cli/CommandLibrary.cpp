// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli library: a copy of a reference spectra file in another spectroscopy mode,
// or the library with edited parameters and added map spectra saved as a new file.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "cli/CliContext.h"
#include "cli/CliMosaic.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "library/RefSpecCopy.h"
#include "library/RefSpecEditing.h"
#include "library/RefSpecLoader.h"
#include "library/RefSpecWriter.h"
#include "tiles/Mosaic.h"

namespace pelora {

namespace {

struct LibraryOptions {
  std::string Library;
  std::string CopyTo;
  std::string From;
  std::string To;
  std::vector<std::string> Set;
  std::vector<std::string> AddPixels;
  std::string Save;
  std::vector<std::string> Tiles;
  bool ForceMode = false;
};

// --from against the file's own mode line: a contradiction is refused unless forced, since
// values read in the wrong mode convert into nonsense without a word.
void CheckFromMode(const LibraryOptions& o) {
  if (o.ForceMode) return;
  const auto stated = ContradictedRefSpecMode(o.Library, o.From);
  if (!stated) return;
  throw ConvertError(FileMessage(o.Library, "its mode line says its values are " + *stated +
                                                ", but --from gives " + o.From + "; give --from " +
                                                *stated + ", or add --force-mode to read them as " +
                                                o.From));
}

// The values stay as they are in the file: the library is held in the file's own mode.
void LoadAsWritten(Workspace& ws, CliContext& ctx, const std::string& library) {
  ReferenceModesChoice modes;
  modes.RawMode = ReadRefSpecFileMode(library);
  if (modes.RawMode.empty()) modes.RawMode = "A";
  modes.ConvMode = modes.RawMode;
  ctx.Host.ReferenceModesAnswer = modes;
  if (!LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, ctx.Host, library,
                      RefSpecLoadOrigin::MainWindow))
    throw Error("'" + library + "' was not loaded");
}

void RunEdit(CliContext& ctx, const LibraryOptions& o) {
  std::vector<std::pair<int, int>> pixels;
  for (const std::string& p : o.AddPixels) pixels.push_back(ParsePair(p, "--add-pixel"));
  if (!pixels.empty() && o.Tiles.empty())
    throw CLI::ValidationError("--add-pixel", "needs the tiles of the mosaic (TILE.spe...)");
  Workspace ws;
  ctx.Prepare(ws.User);
  if (!o.Tiles.empty())
    LoadMosaicForCli(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, ctx, o.Tiles);
  LoadAsWritten(ws, ctx, o.Library);
  for (const std::string& s : o.Set) SetRefSpecParameter(ws.User.Format, ws.Library, ctx.Host, s);
  for (const auto& pixel : pixels) {
    const int x = pixel.first, y = pixel.second;
    // Asked before the lookup, whose own message for the desktop would stand before the error.
    const auto lies = [&](const TileType& t) {
      return x >= t.iZero && x < t.iZero + ws.Mosaic.FPAsize && y >= t.jZero &&
             y < t.jZero + ws.Mosaic.FPAsize;
    };
    if (std::none_of(ws.Mosaic.FPAtiles.begin(), ws.Mosaic.FPAtiles.end(), lies) ||
        !FindTheTile(ws.User.Settings, ws.Mosaic, ws.Tile, ctx.Host, x, y))
      throw RangeError("--add-pixel " + std::to_string(x) + "," + std::to_string(y) +
                       " lies in no tile of the mosaic");
    AddMapSpecToRefSpecClick(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, x, y);
    ws.Library.RefSpec.back().Heading =
        "Map spectrum " + std::to_string(x) + "," + std::to_string(y);
  }
  WriteRefSpecFile(ws.Library, o.Save);
  if (ctx.Json) {
    Json j = JsonResult();
    j["library"] = o.Library;
    j["RefSpectraCount"] = ws.Library.RefSpec.size();
    j["written"] = {o.Save};
    PrintJson(j);
    return;
  }
  std::printf("%s\n", o.Save.c_str());
}

void AddLibraryCommand(CLI::App& app, CliContext& ctx) {
  auto opt = std::make_shared<LibraryOptions>();
  auto* cmd = app.add_subcommand(
      "library",
      "Copy a reference spectra file into a folder in another mode (--copy-to), or save it with "
      "edited parameters and added map spectra (--save)");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("--library", opt->Library, "reference spectra file (.txt)")
      ->required()
      ->check(ExistingFile);
  auto* copyTo =
      cmd->add_option("--copy-to", opt->CopyTo, "folder of the copy (created when missing)");
  auto* from = cmd->add_option("--from", opt->From, "mode of the file's values: A, T or %T")
                   ->check(modes)
                   ->needs(copyTo);
  auto* to =
      cmd->add_option("--to", opt->To, "mode of the copy: A, T or %T")->check(modes)->needs(copyTo);
  copyTo->needs(from)->needs(to);
  cmd->add_flag("--force-mode", opt->ForceMode,
                "take --from even where the file's mode line states another mode")
      ->needs(copyTo);
  auto* save = cmd->add_option("--save", opt->Save,
                               "write the library, with the edits, as this reference file");
  cmd->add_option("--set", opt->Set,
                  "REF:KEY=VALUE, REF an index from 0 or a name, KEY name, t1, t2, t3, "
                  "category (MP or Natural) or density; repeatable")
      ->needs(save);
  cmd->add_option("--add-pixel", opt->AddPixels,
                  "X,Y: add the spectrum of this map pixel as a reference; repeatable")
      ->needs(save);
  cmd->add_option("tiles", opt->Tiles, "the converted tiles (.spe) for --add-pixel")->needs(save);
  save->excludes(copyTo);
  AddJsonFlag(*cmd, ctx);
  cmd->callback([opt, &ctx, copyTo, save] {
    if (!*copyTo && !*save) throw CLI::RequiredError("--copy-to or --save");
    if (*save) {
      RunEdit(ctx, *opt);
      return;
    }
    CheckFromMode(*opt);
    Workspace ws;
    ctx.Prepare(ws.User);
    RefSpecCopyRequest request{opt->Library, opt->CopyTo, opt->From, opt->To};
    const std::string written = SaveConvertedRefSpectra(ctx.Host, request);
    if (ctx.Json) {
      Json j = JsonResult();
      j["library"] = opt->Library;
      j["from"] = opt->From;
      j["to"] = opt->To;
      j["written"] = {written};
      PrintJson(j);
      return;
    }
    std::printf("%s\n", written.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddLibraryCommand);

}  // namespace pelora
