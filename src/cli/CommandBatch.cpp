// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli batch: the batch window's run over entries given on the command line or
// in a manifest, one line per entry, exit 1 when any entry failed.
#include <cstdio>
#include <memory>

#include "analysis/WeightsGrid.h"
#include "cli/CliAnalysis.h"
#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "cli/PathChecks.h"
#include "core/DateTimeFormat.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "library/RefSpecLoader.h"
#include "project/BatchEntries.h"
#include "project/BatchLogbook.h"
#include "project/BatchManifest.h"
#include "project/BatchRun.h"

namespace pelora {

namespace {

struct BatchOptions {
  std::string Library;
  std::string Pipeline = "none";
  std::string Logbook;
  std::string Check = "all";
  std::string Weights;
  std::string RefRawMode, RefConvMode;
  int Entry = -1;
  std::vector<std::string> Entries;
};

struct EntryText {
  std::string Project;
  std::vector<std::string> Tiles;
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t a = 0;
  while (true) {
    auto b = s.find(sep, a);
    parts.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
    if (b == std::string::npos) break;
    a = b + 1;
  }
  return parts;
}

// "PROJECT.ini=TILE.spe,TILE.spe" or "@MANIFEST" (project, tab, tiles separated by tabs).
std::vector<EntryText> ParseEntries(const std::vector<std::string>& args) {
  std::vector<EntryText> entries;
  for (const auto& arg : args) {
    if (!arg.empty() && arg[0] == '@') {
      for (auto& m : ReadBatchManifest(arg.substr(1)))
        entries.push_back({std::move(m.Project), std::move(m.Tiles)});
      continue;
    }
    auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 >= arg.size())
      throw CLI::ValidationError(
          "ENTRY", "'" + arg + "' is not of the form PROJECT.ini=TILE.spe,TILE.spe,...");
    EntryText e{arg.substr(0, eq), {}};
    for (auto& t : Split(arg.substr(eq + 1), ','))
      if (!t.empty()) e.Tiles.push_back(t);
    entries.push_back(std::move(e));
  }
  return entries;
}

void AddBatchCommand(CLI::App& app, CliContext& ctx) {
  auto opt = std::make_shared<BatchOptions>();
  auto* cmd = app.add_subcommand(
      "batch",
      "Analyse many samples unattended: each ENTRY is PROJECT.ini=TILE.spe,TILE.spe,... or "
      "@MANIFEST (one entry a line: the project, a tab, the tiles separated by tabs)");
  cmd->add_option("--library", opt->Library, "reference spectra file (.txt)")
      ->required()
      ->check(ExistingFile);
  cmd->add_option("--pipeline", opt->Pipeline,
                  "particle detection: none, vex or kol (default none)")
      ->check(CLI::IsMember({"none", "vex", "kol"}));
  cmd->add_option("--logbook", opt->Logbook,
                  "logbook file (default: \"Logbook \" and the date-time)");
  cmd->add_option("--check", opt->Check,
                  "references to analyse: all, or indices I,J,... (default all)");
  cmd->add_option("--weights", opt->Weights,
                  "R1raw,R1d1,R1d2,R2raw,R2d1,R2d2 (default: the settings' weights)");
  const auto modeNames = CLI::IsMember({"A", "T", "%T"});
  cmd->add_option("--ref-raw-mode", opt->RefRawMode,
                  "mode of the library's values (default: the file's)")
      ->check(modeNames);
  cmd->add_option("--ref-conv-mode", opt->RefConvMode, "mode to convert the library to (default A)")
      ->check(modeNames);
  cmd->add_option("--entry", opt->Entry,
                  "run only entry K of the list (from 0), for one job of a job array")
      ->check(CLI::NonNegativeNumber);
  AddJsonFlag(*cmd, ctx);
  cmd->add_option("ENTRY", opt->Entries, "PROJECT.ini=TILE.spe,... or @MANIFEST")->required();
  cmd->callback([opt, &ctx] {
    const auto entries = ParseEntries(opt->Entries);
    if (opt->Entry >= 0 && static_cast<std::size_t>(opt->Entry) >= entries.size())
      throw CLI::ValidationError("--entry",
                                 std::to_string(opt->Entry) + " is not an entry (there are " +
                                     std::to_string(entries.size()) + ", counted from 0)");
    Workspace ws;
    ctx.Prepare(ws.User);

    // The library as the batch window's "Choose reference library" loads it.
    ReferenceModesChoice modes;
    modes.RawMode = opt->RefRawMode.empty() ? ReadRefSpecFileMode(opt->Library) : opt->RefRawMode;
    modes.ConvMode = opt->RefConvMode.empty() ? "A" : opt->RefConvMode;
    if (modes.RawMode.empty())
      throw IoError(
          FileMessage(opt->Library, "names no spectroscopy mode; give it with --ref-raw-mode"));
    ctx.Host.ReferenceModesAnswer = modes;
    LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, ctx.Host, opt->Library,
                   RefSpecLoadOrigin::Batch);

    // An entry that cannot be added (no machine data beside its tiles) keeps its
    // number in the list, so that --entry K means the same for every job.
    std::vector<int> batchIndex;
    for (const auto& e : entries) {
      const std::size_t before = ws.Batch.BatchProjects.size();
      bool added = false;
      if (opt->Entry < 0 || static_cast<std::size_t>(opt->Entry) == batchIndex.size()) {
        try {
          added = AddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, ctx.Host, e.Tiles, e.Project);
        } catch (const IoError& refused) {
          ctx.Host.Message(refused.what());  // the entry fails; the others still run
        }
      }
      batchIndex.push_back(added ? static_cast<int>(before) : -1);
    }

    BatchRunRequest request;
    request.Mode = opt->Pipeline == "vex"   ? BatchMode::VEX
                   : opt->Pipeline == "kol" ? BatchMode::KOL
                                            : BatchMode::NoDetection;
    request.Weights = opt->Weights.empty() ? DefaultWeightCells(ws.User.Settings)
                                           : ParseWeightCells(opt->Weights, "--weights");
    request.Checked = ParseCheckList(opt->Check, ws.Library.RefSpec.size(), "--check");

    // Jobs of one array start together: each default logbook names its entry.
    std::string logbook = opt->Logbook;
    if (logbook.empty()) {
      logbook = FallbackLogbookName(LocalNow(), ws.User.Format);
      if (opt->Entry >= 0) logbook += " entry " + std::to_string(opt->Entry);
    }
    BatchRunResult result;
    if (!ws.Batch.BatchProjects.empty()) result = RunBatch(ws, ctx.Host, request, logbook);

    const char sep = ws.User.Format.DecimalSeparator;
    std::size_t done = 0;
    bool failed = false;
    Json rows = Json::array();
    auto row = [&rows](const std::string& project, std::size_t tiles, const char* status,
                       const std::string& error) -> Json& {
      rows.push_back({{"project", project},
                      {"tiles", tiles},
                      {"particles", nullptr},
                      {"particle_report", nullptr},
                      {"seconds", nullptr},
                      {"status", status},
                      {"error", error.empty() ? Json(nullptr) : Json(error)}});
      return rows.back();
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (opt->Entry >= 0 && static_cast<std::size_t>(opt->Entry) != k) continue;
      if (batchIndex[k] < 0) {
        row(entries[k].Project, entries[k].Tiles.size(), "failed",
            "no machine data file beside the tiles");
        failed = true;
        if (ctx.Json) continue;
        std::printf("%s\t%zu\t-\t-\tFAILED: no machine data file beside the tiles\n",
                    entries[k].Project.c_str(), entries[k].Tiles.size());
        continue;
      }
      if (done >= result.Entries.size()) {
        row(entries[k].Project, entries[k].Tiles.size(), "not_run", "");
        if (ctx.Json) continue;
        std::printf("%s\t%zu\t-\t-\tnot run (interrupted)\n", entries[k].Project.c_str(),
                    entries[k].Tiles.size());
        continue;
      }
      const BatchEntryResult& r = result.Entries[done++];
      failed = failed || r.Failed();
      if (ctx.Json) {
        const std::string error = !r.Error.empty() ? r.Error
                                  : !r.Analysed    ? "the analysis did not complete"
                                                   : "";
        Json& j = row(r.Project, static_cast<std::size_t>(r.Tiles), r.Failed() ? "failed" : "done",
                      error);
        if (r.ParticlesFound >= 0) j["particles"] = r.ParticlesFound;
        if (!r.ParticleReport.empty()) j["particle_report"] = r.ParticleReport;
        j["seconds"] = Rounded(r.Seconds, 1);
        continue;
      }
      std::string particles = r.ParticlesFound < 0 ? "-" : std::to_string(r.ParticlesFound);
      std::string status;
      if (!r.Error.empty())
        status = "\tFAILED: " + r.Error;
      else if (!r.Analysed)
        status = "\tFAILED: the analysis did not complete";
      std::printf("%s\t%d\t%s\t%s%s\n", r.Project.c_str(), r.Tiles, particles.c_str(),
                  FormatFixed(r.Seconds, 1, sep).c_str(), status.c_str());
    }
    if (ctx.Json) {
      Json j = JsonResult();
      j["logbook"] = result.Started ? Json(result.Logbook) : Json(nullptr);
      j["interrupted"] = result.Interrupted;
      j["entries"] = rows;
      PrintJson(j);
    }
    if (result.Started && !ctx.Quiet) std::fprintf(stderr, "logbook: %s\n", result.Logbook.c_str());
    if (failed) ctx.ExitCode = 1;
  });
}

}  // namespace

static const CommandRegistration reg(AddBatchCommand);

}  // namespace pelora
