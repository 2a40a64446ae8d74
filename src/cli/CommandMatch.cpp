// pelora-cli match SPECTRUM --library LIB.txt [--out RESULTS.csv] [--json]: one spectrum
// (.csv, .dx or .jcm) ranked against every reference of the library.
#include <cstdio>
#include <memory>

#include "analysis/SingleSpectrumMatch.h"
#include "cli/CliContext.h"
#include "cli/CliJson.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"

namespace pelora {

namespace {

// The reference modes window answered from the options: the file's own mode and
// absorbance unless told otherwise.
class MatchHost : public CliHost {
 public:
  std::optional<std::string> Raw, Conv;
  std::optional<ReferenceModesChoice> ChooseReferenceModes(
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
    bool wholeRange = false, json = false;
  };
  auto o = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("match", "rank the references of a library against one spectrum");
  const auto modes = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("spectrum", o->spectrum, "the spectrum (.csv, .dx or .jcm)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--library", o->library, "reference spectra file (.txt)")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_option("--format", o->format, "csv, dx or jcm (default: from the extension)")
      ->check(CLI::IsMember({"csv", "dx", "jcm"}));
  cmd->add_option("--ref-raw-mode", o->refRaw,
                  "mode of the library's values (default: its own line)")
      ->check(modes);
  cmd->add_option("--ref-conv-mode", o->refConv, "mode to convert the library into (default: A)")
      ->check(modes);
  cmd->add_flag("--whole-range", o->wholeRange, "correlate over each reference's whole range");
  cmd->add_option("--out", o->out, "write the ranking as the result window's export (.csv)");
  cmd->add_flag("--json", o->json, "print the ranking as JSON");
  cmd->callback([&ctx, o] {
    Workspace ws;
    ctx.Prepare(ws);
    MatchHost host;
    host.Quiet = ctx.Quiet;
    host.Raw = o->refRaw;
    host.Conv = o->refConv;
    const std::string spectrum = ExpandFileName(o->spectrum);
    const SingleSpectrumFormat format = FormatOf(spectrum, o->format);
    const auto origin = format == SingleSpectrumFormat::Csv  ? RefSpecLoadOrigin::SingleSpectrumCsv
                        : format == SingleSpectrumFormat::Dx ? RefSpecLoadOrigin::SingleSpectrumDx
                                                             : RefSpecLoadOrigin::SingleSpectrumJcm;
    if (!LoadRefSpectra(ws, host, ExpandFileName(o->library), origin)) {
      ctx.ExitCode = 1;
      return;
    }
    ws.UseAllSpectraRange = o->wholeRange;
    CheckwRangeActive(ws, SetDefaultsInStrGrid(ws));  // the weights of the defaults
    for (const auto& m : MatchSingleSpectrumFile(ws, host, spectrum, format)) host.Message(m);
    if (!o->out.empty()) WriteSingleSpecExport(ws, spectrum, ExpandFileName(o->out));

    const auto& rows = ws.SingleSpecCorrResult;
    if (o->json) {
      std::string s = "{\"spectrum\": " + JsonString(spectrum) + ", \"results\": [";
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const bool ranked = rows[k].meanProb > 0;
        s += (k ? ", " : "") + std::string("{\"rank\": ") + std::to_string(k + 1) +
             ", \"group\": " + JsonString(rows[k].Group) +
             ", \"heading\": " + JsonString(rows[k].Heading) +
             ", \"score\": " + FormatFixed(rows[k].meanProb, 4, '.') + ", \"reference\": " +
             (ranked ? std::to_string(ws.SingleSpecRank[k]) : std::string("null")) + "}";
      }
      std::printf("%s]}\n", s.c_str());
      return;
    }
    for (const auto& line : SingleSpecResultLines(ws)) std::printf("%s\n", line.c_str());
  });
}

}  // namespace

static const CommandRegistration reg(AddMatchCommand);

}  // namespace pelora
