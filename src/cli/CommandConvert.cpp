// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli convert agilent|envi|perkinelmer|bruker FILE... : the conversion driver with the
// machine data window answered by the options; prints the tiles written and the machine data.
#include <cstdio>
#include <map>
#include <utility>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "import/ConvertMosaics.h"
#include "import/MachineDataPrompt.h"
#if __has_include("import/NicoletRegroup.h")
#include "import/NicoletRegroup.h"
#define PELORA_HAS_NICOLET 1
#endif

namespace pelora {

namespace {

struct ConvertOptions {
  std::string Format;
  std::vector<std::string> Files;
  std::optional<int> FPAsize;
  std::optional<float> PixelSize;
  std::optional<std::string> RawMode, ConvMode;
  bool ForceMode = false;
  std::string OutDir;
};

// The JSON value and the words of where a machine data value came from.
std::pair<const char*, const char*> SourceNames(MachineValueSource s) {
  switch (s) {
    case MachineValueSource::Default:
      return {"default", "the built-in default"};
    case MachineValueSource::MachineFile:
      return {"machine_data_file", "MachineTypeData.ini beside the data"};
    case MachineValueSource::Header:
      return {"header", "the instrument file's header"};
    case MachineValueSource::Chosen:
      return {"option", "the option"};
  }
  return {"default", "the built-in default"};
}

// On stderr, so that stdout keeps the tiles and the lines of the machine data file.
void PrintSources(char decimalSeparator, const MosaicState& mosaic, const ImportState& import) {
  const MachineDataSources& m = import.MachineSources;
  const char sep = decimalSeparator;
  std::fprintf(stderr,
               "pelora-cli: machine data: FPAsize %d from %s, pixel size %s um from %s, raw mode "
               "%s from %s, converted mode %s from %s\n",
               mosaic.FPAsize, SourceNames(m.FPAsize).second,
               FormatFixed(mosaic.FPAresolution, 3, sep).c_str(),
               SourceNames(m.FPAresolution).second, mosaic.SpecFPArawMode.c_str(),
               SourceNames(m.RawMode).second, mosaic.SpecFPAConvMode.c_str(),
               SourceNames(m.ConvMode).second);
  if (!m.IgnoredFileMachine.empty())
    std::fprintf(stderr,
                 "pelora-cli: the MachineTypeData.ini beside the data is of another instrument "
                 "(%s): none of its values was used\n",
                 m.IgnoredFileMachine.c_str());
}

void PrintResult(char decimalSeparator, const MosaicState& mosaic, const ImportState& import,
                 const std::vector<std::string>& tiles, const std::string& format, bool json) {
  const char sep = decimalSeparator;
  if (json) {
    Json j = JsonResult();
    j["format"] = format;
    j["tiles"] = tiles;
    j["machineData"] = {{"Machine", mosaic.MachineType},
                        {"FPAsize", mosaic.FPAsize},
                        {"FPAresolution", Rounded(mosaic.FPAresolution, 3)},
                        {"SpectroscopyRawDataMode", mosaic.SpecFPArawMode},
                        {"SpectroscopyConvDataMode", mosaic.SpecFPAConvMode},
                        {"MaxNtiles", mosaic.MaxNtiles}};
    const MachineDataSources& m = import.MachineSources;
    j["machine_data_sources"] = {{"FPAsize", SourceNames(m.FPAsize).first},
                                 {"FPAresolution", SourceNames(m.FPAresolution).first},
                                 {"SpectroscopyRawDataMode", SourceNames(m.RawMode).first},
                                 {"SpectroscopyConvDataMode", SourceNames(m.ConvMode).first}};
    j["ignored_machine_data"] =
        m.IgnoredFileMachine.empty() ? Json(nullptr) : Json(m.IgnoredFileMachine);
    PrintJson(j);
    return;
  }
  for (const auto& t : tiles) std::printf("%s\n", t.c_str());
  std::printf(
      "Machine=%s\nFPAsize=%d\nFPAresolution=%s\nSpectroscopyRawDataMode=%"
      "s\nSpectroscopyConvDataMode=%s\n"
      "MaxNtiles=%d\n",
      mosaic.MachineType.c_str(), mosaic.FPAsize, FormatFixed(mosaic.FPAresolution, 3, sep).c_str(),
      mosaic.SpecFPArawMode.c_str(), mosaic.SpecFPAConvMode.c_str(), mosaic.MaxNtiles);
}

void RunConvert(CliContext& ctx, const ConvertOptions& o) {
  Workspace ws;
  ctx.Prepare(ws.User);
  std::vector<std::string> files;
  for (const auto& f : o.Files) files.push_back(ExpandFileName(f));
  // The converter would only say so and go on to the next file; a script needs the stop.
  for (const auto& f : files)
    if (!FileExists(f)) throw IoError(FileMessage(f, "is missing"));

  if (o.Format == "nicolet") {
#ifdef PELORA_HAS_NICOLET
    if (files.size() != 1) throw ConvertError("convert nicolet takes one map description file");
    auto written =
        ConvertNicoletDXfiles(ws.User.Format.DecimalSeparator, ws.Mosaic, ctx.Host, files.front());
    if (ctx.Json) {
      Json j = JsonResult();
      j["format"] = o.Format;
      j["written"] = written;
      PrintJson(j);
      return;
    }
    for (const auto& t : written) std::printf("%s\n", t.c_str());
    return;
#else
    throw ConvertError("the Nicolet conversion is not part of this build");
#endif
  }

  static const std::map<std::string, ConvertFormat> formats{
      {"agilent", ConvertFormat::Agilent},
      {"envi", ConvertFormat::Envi},
      {"perkinelmer", ConvertFormat::PerkinElmer},
      {"bruker", ConvertFormat::Bruker}};
  const ConvertFormat format = formats.at(o.Format);
  CliHost::MachineDataOptions answer;
  answer.FPAsize = o.FPAsize;
  answer.FPAresolution = o.PixelSize;
  answer.RawMode = o.RawMode;
  answer.ConvMode = o.ConvMode;
  answer.ForceMode = o.ForceMode;
  answer.Source = files.front();
  ctx.Host.MachineDataFromOptions = answer;

  ws.Import.ConvertOutputFolder = o.OutDir.empty() ? "" : ExpandFileName(o.OutDir);
  ConvertOutcome outcome;
  try {
    outcome = ConvertMosaicFiles(ws, ctx.Host, format, files);
  } catch (const MachineDataTakenError& e) {
    throw MachineDataTakenError(std::string(e.what()) +
                                " (copy the instrument files into a folder of their own, or give "
                                "--out-dir DIR to write the tiles and their machine data there)");
  }
  if (!outcome.Ran) {
    // The converter stopped with a message on stderr; nothing was converted.
    ctx.ExitCode = 1;
    return;
  }
  std::vector<std::string> tiles;
  for (const auto& t : ws.Mosaic.FPAtiles)
    if (ToLower(ExtensionOf(t.FPAfileName)) == ".spe" && FileExists(t.FPAfileName))
      tiles.push_back(t.FPAfileName);
  if (tiles.empty()) ctx.ExitCode = 1;
  if (!ctx.Host.MachineDataAsked && (o.FPAsize || o.PixelSize || o.RawMode || o.ConvMode))
    std::fprintf(stderr,
                 "pelora-cli: warning: the %s files state all their machine data; --fpa, "
                 "--pixel-size, --raw-mode and --conv-mode were not used\n",
                 o.Format.c_str());
  if (!ctx.Quiet) PrintSources(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import);
  PrintResult(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, tiles, o.Format, ctx.Json);
}

void AddConvertCommand(CLI::App& app, CliContext& ctx) {
  auto opts = std::make_shared<ConvertOptions>();
  auto* cmd = app.add_subcommand(
      "convert", "convert instrument files into tiles (.spe, .wno) and MachineTypeData.ini");
  cmd->add_option("format", opts->Format, "agilent, envi, perkinelmer, bruker or nicolet")
      ->required()
      ->check(CLI::IsMember({"agilent", "envi", "perkinelmer", "bruker", "nicolet"}));
  cmd->add_option("files", opts->Files, "the instrument files (ENVI: headers and data files)")
      ->required();
  cmd->add_option("--fpa", opts->FPAsize, "FPA size of the tiles")
      ->check(CLI::IsMember({16, 32, 64, 128}));
  cmd->add_option("--pixel-size", opts->PixelSize, "pixel size in micrometres")
      ->check(CLI::NonNegativeNumber);
  cmd->add_option("--raw-mode", opts->RawMode, "spectroscopy mode of the raw data")
      ->check(CLI::IsMember({"A", "T", "%T", "log(1/R)", "R", "%R"}));
  cmd->add_option("--conv-mode", opts->ConvMode, "spectroscopy mode of the converted data")
      ->check(CLI::IsMember({"A", "T", "%T", "log(1/R)", "R", "%R"}));
  cmd->add_flag("--force-mode", opts->ForceMode,
                "take --raw-mode even where the file states another mode");
  cmd->add_option("--out-dir", opts->OutDir,
                  "folder for the tiles and MachineTypeData.ini (created when missing); "
                  "default: the folder of the instrument files");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, opts] { RunConvert(ctx, *opts); });
}

const CommandRegistration reg(AddConvertCommand);

}  // namespace

}  // namespace pelora
