// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli match SPECTRUM --library LIB.txt [--out RESULTS.csv] [--json]: one spectrum
// (.csv, .dx or .jcm) ranked against every reference of the library.
#include <cstdio>
#include <memory>

#include "analysis/SingleSpectrumMatch.h"
#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "import/SingleSpectrumReaders.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"

namespace pelora {

namespace {

// The reference modes window answered from the options: the file's own mode and
// absorbance unless told otherwise.
class MatchHost : public CliHost {
 public:
  std::optional<std::string> Raw, Conv;

 protected:
  std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial) override {
    return ReferenceModesChoice{Raw.value_or(initial.RawMode), Conv.value_or("A")};
  }
};

SingleSpectrumFormat FormatOf(const std::string& path, const std::string& option) {
  const std::string ext = ToLower(option.empty() ? ExtensionOf(path) : "." + option);
  if (ext == ".csv") return SingleSpectrumFormat::Csv;
  if (ext == ".dx" || ext == ".jdx") return SingleSpectrumFormat::Dx;
  if (ext == ".jcm") return SingleSpectrumFormat::Jcm;
  throw ConvertError(
      FileMessage(path, "is not a .csv, .dx or .jcm spectrum; name its format with --format"));
}

void AddMatchCommand(CLI::App& app, CliContext& ctx) {
  struct Options {
    std::string spectrum, library, out, format;
    std::optional<std::string> refRaw, refConv;
    std::string mode;
    bool forceMode = false;
    bool wholeRange = false;
  };
  auto o = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("match", "rank the references of a library against one spectrum");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("spectrum", o->spectrum, "the spectrum (.csv, .dx or .jcm)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--library", o->library, "reference spectra file (.txt)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--format", o->format, "csv, dx or jcm (default: from the extension)")
      ->check(CLI::IsMember({"csv", "dx", "jcm"}));
  cmd->add_option("--ref-raw-mode", o->refRaw,
                  "mode of the library's values (default: its own line)")
      ->check(modes);
  cmd->add_option("--ref-conv-mode", o->refConv, "mode to convert the library into (default: A)")
      ->check(modes);
  cmd->add_option("--mode", o->mode,
                  "mode of the spectrum's values, converted into the library's before matching "
                  "(default: taken as they are)")
      ->check(modes);
  cmd->add_flag("--force-mode", o->forceMode,
                "take --mode even where the spectrum file states another mode");
  cmd->add_flag("--whole-range", o->wholeRange, "correlate over each reference's whole range");
  cmd->add_option("--out", o->out, "write the ranking as the result window's export (.csv)");
  AddJsonFlag(*cmd, ctx);
  cmd->callback([&ctx, o] {
    Workspace ws;
    ctx.Prepare(ws.User);
    MatchHost host;
    host.Quiet = ctx.Quiet;
    host.Raw = o->refRaw;
    host.Conv = o->refConv;
    const std::string spectrum = ExpandFileName(o->spectrum);
    const SingleSpectrumFormat format = FormatOf(spectrum, o->format);
    const auto origin = format == SingleSpectrumFormat::Csv  ? RefSpecLoadOrigin::SingleSpectrumCsv
                        : format == SingleSpectrumFormat::Dx ? RefSpecLoadOrigin::SingleSpectrumDx
                                                             : RefSpecLoadOrigin::SingleSpectrumJcm;
    if (!o->mode.empty() && !o->forceMode) {
      // A .dx names its own mode: a --mode against it is a slip, not a conversion to make.
      const auto stated =
          ReadSingleSpectrum(spectrum, format, ws.User.Format.DecimalSeparator).RawMode;
      if (stated && *stated != o->mode)
        throw ConvertError(
            FileMessage(spectrum, "the file states its values are " + *stated +
                                      ", but --mode gives " + o->mode + "; give --mode " + *stated +
                                      ", or add --force-mode to read them as " + o->mode));
    }
    if (!LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, ExpandFileName(o->library),
                        origin)) {
      ctx.ExitCode = 1;
      return;
    }
    ws.Library.UseAllSpectraRange = o->wholeRange;
    CheckwRangeActive(ws.User, ws.Library,
                      DefaultWeightCells(ws.User.Settings));  // the weights of the defaults
    host.SetState("Reading spectrum from file");
    host.ProcessEvents();
    for (const auto& m : MatchReadSpectrum(
             ws.User, ws.Library, ws.Single, host,
             ReadSingleSpectrum(spectrum, format, ws.User.Format.DecimalSeparator), o->mode))
      host.Message(m);
    if (!o->out.empty())
      WriteSingleSpecExport(ws.User.Format, ws.Single, spectrum, ExpandFileName(o->out));

    const auto& rows = ws.Single.SingleSpecCorrResult;
    if (ctx.Json) {
      Json results = Json::array();
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const bool ranked = rows[k].meanProb > 0;
        results.push_back(
            {{"rank", k + 1},
             {"group", rows[k].Group},
             {"heading", rows[k].Heading},
             {"score", Rounded(rows[k].meanProb, 4)},
             {"reference", ranked ? Json(ws.Single.SingleSpecRank[k]) : Json(nullptr)}});
      }
      Json j = JsonResult();
      j["spectrum"] = spectrum;
      j["results"] = results;
      j["written"] = o->out.empty() ? Json::array() : Json::array({ExpandFileName(o->out)});
      PrintJson(j);
      return;
    }
    for (const auto& line : SingleSpecResultLines(ws.User.Format, ws.Single))
      std::printf("%s\n", line.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddMatchCommand);

}  // namespace pelora
