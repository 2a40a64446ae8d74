// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchRun.h"

#include <algorithm>

#include "core/BinaryIO.h"
#include "core/DateTimeFormat.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Paths.h"
#include "particles/CalculateParticles.h"
#include "particles/ParticleReport.h"
#include "project/BatchLogbook.h"
#include "project/ProjectFile.h"
#include "tiles/Mosaic.h"

namespace pelora {

bool BatchRunResult::AnyFailed() const {
  return std::any_of(Entries.begin(), Entries.end(),
                     [](const BatchEntryResult& e) { return e.Failed(); });
}

void BatchCanRun(const ReferenceLibrary& library, const BatchState& batch) {
  if (!FileExists(library.RefSpecFile))
    throw RefusedError("Choose a reference spectra file before running the batch processing");
  if (batch.BatchProjects.empty())
    throw RefusedError("Choose projects to process before running the batch processing");
}

namespace {

std::string Now(const FormatSettings& format) {
  return FormatShortDateTime(LocalNow(), format);
}

// Steps 2 and 5 of one entry: the mosaic, the analysis with its save, the particles.
// Returns whether the analysis completed.
bool AnalyseEntry(Workspace& ws, Host& host, const BatchRunRequest& request,
                  const BatchProcessingType& entry, BatchEntryResult& r) {
  LoadCM(ws.User, ws.Mosaic, ws.Tile, ws.Analysis, ws.Process, host, entry.TileNames);
  AnalysisRequest a;
  a.Origin = AnalysisOrigin::Given;
  a.GivenProjectName = entry.ProjectName;
  a.Weights = request.Weights;
  a.Checked = request.Checked;
  a.UseWholeRange = request.UseWholeRange;
  a.SelectedRef = request.SelectedRef;
  a.LoadTile = LoadAnalysisTile;
  a.SaveProject = [](Workspace& w, Host& h) { SaveActiveProject(w, h, SaveOrigin::Batch); };
  try {
    r.Analysed = AnalyzeTiles(ws, host, a).Completed;
  } catch (const RefusedError& e) {
    // Nothing of this sample was written: the batch tells why and goes on, without an
    // error in the logbook.
    host.Message(e.what());
    r.Analysed = false;
  }
  return r.Analysed;
}

void DetectParticles(Workspace& ws, Host& host, const BatchRunRequest& request,
                     const BatchProcessingType& entry, BatchEntryResult& r) {
  const Pipeline pipeline = request.Mode == BatchMode::VEX ? Pipeline::VEX : Pipeline::KOL;
  if (!CalculateParticles(ws, host, pipeline, CalculateOrigin::Batch)) return;
  r.ParticlesFound = static_cast<int>(ws.Particles.MPlist.size());
  const std::string report = BatchReportName(entry.ProjectName);
  if (request.WriteParticleReport)
    request.WriteParticleReport(ws, host, report);
  else
    MakeCSVofMP(ws.User, ws.Mosaic, ws.Library, ws.Particles, report, true);
  r.ParticleReport = report;
}

}  // namespace

BatchRunResult RunBatch(Workspace& batch, Host& host, const BatchRunRequest& request,
                        const std::string& logbookFile) {
  BatchRunResult result;
  BatchCanRun(batch.Library, batch.Batch);
  batch.Batch.InterruptBatch = false;
  std::size_t first = 0, last = batch.Batch.BatchProjects.size();
  if (request.OnlyEntry) {
    if (*request.OnlyEntry >= batch.Batch.BatchProjects.size())
      throw RangeError("batch entry " + std::to_string(*request.OnlyEntry) + " does not exist (" +
                       std::to_string(batch.Batch.BatchProjects.size()) +
                       " entries, counted from 0)");
    first = *request.OnlyEntry;
    last = first + 1;
  }

  BatchLogbook log(logbookFile, Now(batch.User.Format), batch.Library.RefSpecFile,
                   request.OnLogLine);
  result.Started = true;
  result.Logbook = logbookFile;
  for (std::size_t index = first; index < last; ++index) {
    // A copy: the entry list is not to change under a running entry.
    const BatchProcessingType entry = batch.Batch.BatchProjects[index];
    batch.Batch.BatchIndex = static_cast<std::uint16_t>(index);
    batch.Mosaic.nTilesToLoad =
        static_cast<std::uint16_t>(std::min<std::int32_t>(entry.NoOfTiles, 65535));
    batch.Mosaic.MachineDataFile = entry.mtFN;
    host.SetState("Batch entry " + std::to_string(index + 1) + " of " +
                  std::to_string(batch.Batch.BatchProjects.size()) + ": " +
                  StemOf(entry.ProjectName));
    if (request.OnEntryStart) request.OnEntryStart(index);
    host.ProcessEvents();

    BatchEntryResult r;
    r.Project = entry.ProjectName;
    r.Tiles = entry.NoOfTiles;
    const double start = NowSeconds();
    ProgressTapHost tap(host, [&request, index](const ProgressStep& step) {
      if (request.OnProgress) request.OnProgress(index, step);
    });
    // One sample that cannot be read or written must not cost the others their run:
    // its error goes to the logbook and the batch goes on.
    try {
      AnalyseEntry(batch, tap, request, entry, r);
    } catch (const std::exception& e) {
      r.Error = e.what();
      // The workspace holds half of this sample: no project stays active for it, so a
      // later save cannot write it over the previous entry's project.
      batch.Project.SaveProjectMode = SaveNormal;
      batch.Project.ProjectFileName.clear();
      batch.Analysis.ProbFiles.clear();
      batch.Analysis.ProbMapLoaded = false;
    }
    log.EntryBlock(Now(batch.User.Format), entry);
    if (!r.Error.empty()) log.EntryError(r.Error);

    if (batch.Batch.InterruptBatch) {
      r.Seconds = NowSeconds() - start;
      result.Entries.push_back(r);
      if (request.OnEntryDone) request.OnEntryDone(index, r);
      result.Interrupted = true;
      break;
    }
    // Particles of an analysis that did not finish would come from the files of an
    // earlier one; such an entry gets no detection and no report.
    if (request.Mode != BatchMode::NoDetection && r.Analysed && r.Error.empty()) {
      try {
        DetectParticles(batch, tap, request, entry, r);
      } catch (const std::exception& e) {
        r.Error = e.what();
        log.EntryError(r.Error);
      }
    }
    r.Seconds = NowSeconds() - start;
    result.Entries.push_back(r);
    if (request.OnEntryDone) request.OnEntryDone(index, r);
  }
  log.Close();
  return result;
}

BatchRunResult ChooseLogbookAndRunBatch(Workspace& batch, Host& host,
                                        const BatchRunRequest& request) {
  BatchCanRun(batch.Library, batch.Batch);
  batch.Batch.InterruptBatch = false;
  // No folder of its own: the host starts in the open project's folder, else in the one
  // last chosen for a logbook, never in the program's folder, which may not be writable.
  // The dated name keeps one batch's logbook from replacing another's.
  const std::string dated = FallbackLogbookName(LocalNow(), batch.User.Format);
  FileDialog dialog;
  dialog.FileName = dated + ".prn";
  dialog.DefaultExt = ".prn";
  dialog.Filter = "Logbook of the batch conversion (*.prn)|*.prn";
  dialog.Title = "Create a logbook of the batch conversion";
  auto chosen = host.SaveFile(dialog);
  const std::string logbook = chosen ? *chosen : dated;
  return RunBatch(batch, host, request, logbook);
}

}  // namespace pelora
