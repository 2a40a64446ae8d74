// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CorrelationAnalysis.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/CorrelationEngine.h"
#include "analysis/ProbRecordWriter.h"
#include "analysis/ProbabilityFile.h"
#include "analysis/ProbabilityMap.h"
#include "core/Errors.h"
#include "core/FileCommit.h"
#include "core/LongOperation.h"
#include "core/Paths.h"
#include "core/ProjectDialogs.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"
#include "tiles/Mosaic.h"
#include "tiles/TileReadAhead.h"

namespace pelora {

namespace {

// This run's probability files are written under temporary names of their own, so
// that another run over the same tiles never shares or reads them and a kill leaves
// the earlier files whole. Whatever no commit took when the analysis ends is removed.
class StagedProbFiles {
 public:
  explicit StagedProbFiles(AnalysisResults& analysis) : analysis_(analysis) {}
  ~StagedProbFiles() { Discard(); }
  StagedProbFiles(const StagedProbFiles&) = delete;
  StagedProbFiles& operator=(const StagedProbFiles&) = delete;
  void Discard() {
    for (const std::string& t : analysis_.StagedProbFiles)
      if (!t.empty()) platform::RemoveFile(t);
    analysis_.StagedProbFiles.clear();
  }

 private:
  AnalysisResults& analysis_;
};

// The record of a commit of files under the analysis's names, which no project names.
std::string AnalysisNamesRecord(const AnalysisResults& analysis) {
  return FolderOf(analysis.ProbFiles.front()) + "Prob.prp";
}

// Without a project (or with a save that did not take them) the files keep the
// analysis's names, all put in place as one commit.
void CommitUnderAnalysisNames(const MosaicState& mosaic, AnalysisResults& analysis) {
  bool any = false;
  for (const std::string& t : analysis.StagedProbFiles) any = any || !t.empty();
  if (!any) return;
  FileCommit commit(AnalysisNamesRecord(analysis), ProbFileFolders(mosaic));
  for (std::size_t b = 0; b < analysis.StagedProbFiles.size(); ++b)
    if (!analysis.StagedProbFiles[b].empty())
      commit.Adopt(analysis.StagedProbFiles[b], analysis.ProbFiles[b]);
  analysis.StagedProbFiles.clear();  // the commit owns them now
  commit.Commit();
}

// The mosaic shares one wavenumber grid, the one the references were matched to.
void CheckSameGrid(const MosaicState& mosaic, const std::vector<float>& matched, std::size_t h) {
  bool same = mosaic.WaveNo.size() == matched.size();
  for (std::size_t k = 0; same && k < matched.size(); ++k)
    same = std::abs(mosaic.WaveNo[k] - matched[k]) <= 1e-3f;
  if (!same)
    throw RangeError(FileMessage(mosaic.FPAtiles[h].FPAfileName,
                                 "the wavenumbers of this tile differ from those of the mosaic (" +
                                     std::to_string(mosaic.WaveNo.size()) + " bands where " +
                                     std::to_string(matched.size()) + " were matched)"));
}

}  // namespace

AnalysisResult AnalyzeTiles(Workspace& ws, Host& host, const AnalysisRequest& request) {
  AnalysisResult result;
  if (ws.Mosaic.FPAtiles.empty()) return result;
  // A tile read ahead that the run did not take is not kept for later loads.
  struct DropReadAhead {
    ~DropReadAhead() { DropTileReadAhead(); }
  } dropReadAhead;
  if (!request.LoadTile) throw Error("the analysis was started without a tile loader");

  LongOperation op(ws.User.Format, ws.Process, host,
                   "Starting comparing map data to reference spectra");
  op.ProgressMax(static_cast<int>(ws.Mosaic.FPAtiles.size()) - 1);

  // The whole numbers first: a grid that fails there changes no weight at all.
  ReadPearsonsCorrelationWeights(ws.User.Settings, request.Weights);
  CheckwRangeActive(ws.User, ws.Library, request.Weights);

  ws.Library.RefSpecChecked.assign(ws.Library.RefSpec.size(), false);
  for (std::size_t b = 0; b < ws.Library.RefSpec.size() && b < request.Checked.size(); ++b)
    ws.Library.RefSpecChecked[b] = request.Checked[b];
  ws.Analysis.AnalysedRefCount = static_cast<std::int32_t>(
      std::count(ws.Library.RefSpecChecked.begin(), ws.Library.RefSpecChecked.end(), true));
  if (ws.Analysis.AnalysedRefCount == 0)
    throw RefusedError("Check those reference spectra you want to analyse for");

  if (request.Origin == AnalysisOrigin::Given) {
    ws.Project.ProjectFileName = request.GivenProjectName;
  } else {
    const FileDialog dialog = DialogForNewProject(
        ws.Mosaic, "Automatically save project file when analysis is completed");
    ws.Project.ProjectFileName = host.SaveFile(dialog).value_or(std::string());
  }

  // The first tile is read while the references are matched and the files prepared;
  // the loader takes it (LoadConvertedTile), every later tile is read during the one before.
  ReadTileAhead(ws.Mosaic.FPAtiles.front().FPAfileName, ws.Mosaic.FPAsize);

  op.State("Matching map spectra and reference spectra to same format");
  host.ProcessEvents();
  auto unmatched = MatchTilesAndRefSpectra(ws.User.Format, ws.Mosaic, ws.Library);
  for (const UnmatchedReference& u : unmatched) {
    if (u.Index >= ws.Library.RefSpecChecked.size() || !ws.Library.RefSpecChecked[u.Index])
      continue;
    // A reference without points on the map grid cannot be correlated: it is left
    // out, and its file stays as it was, like that of any reference not checked.
    host.Message(UnmatchedMessage(ws.Library, u));
    ws.Library.RefSpecChecked[u.Index] = false;
    --ws.Analysis.AnalysedRefCount;
    result.Unmatched.push_back(u);
  }
  if (ws.Analysis.AnalysedRefCount == 0)
    throw RefusedError(
        "None of the checked reference spectra covers the wavenumbers of the map; nothing was "
        "analysed");

  ws.Library.UseAllSpectraRange = request.UseWholeRange;
  ws.Analysis.ProbMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
  ws.Analysis.ProbFiles.clear();
  for (std::uint32_t b = 0; b < ws.Library.RefSpec.size(); ++b)
    ws.Analysis.ProbFiles.push_back(ProbFileName(ws.Mosaic, b));

  const AnalysisPlan plan = PlanAnalysis(ws.User.Settings, ws.Mosaic, ws.Library);
  // Each file is written for the name it will have: the project's when one is saved.
  // A commit to those names that a killed run left is finished first, before its
  // temporaries could be taken for stale ones; then the stale ones of every
  // reference's file go.
  const bool saving = !ws.Project.ProjectFileName.empty() && request.SaveProject;
  FinishInterruptedCommit(saving ? ws.Project.ProjectFileName : AnalysisNamesRecord(ws.Analysis),
                          ProbFileFolders(ws.Mosaic));
  auto targetOf = [&](std::uint32_t b) {
    return saving ? ProjectProbFileName(ws.Analysis.ProbFiles[b], ws.Project.ProjectFileName, b)
                  : ws.Analysis.ProbFiles[b];
  };
  for (std::uint32_t b = 0; b < ws.Library.RefSpec.size(); ++b) RemoveStaleTemporaries(targetOf(b));
  StagedProbFiles staged(ws.Analysis);
  ws.Analysis.StagedProbFiles.assign(ws.Library.RefSpec.size(), std::string());
  std::vector<std::string> targets(ws.Library.RefSpec.size());
  for (const auto& ref : plan.Refs) {
    const std::uint32_t b = ref.Ref;
    targets[b] = targetOf(b);
    ws.Analysis.StagedProbFiles[b] = TemporaryNameFor(targets[b]);
  }
  const std::vector<float> matchedGrid = ws.Mosaic.WaveNo;
  std::vector<ProbRecordWriter::Target> writeTargets;
  for (std::size_t s = 0; s < plan.Refs.size(); ++s) {
    const std::uint32_t b = plan.Refs[s].Ref;
    writeTargets.push_back({s, ws.Analysis.StagedProbFiles[b], targets[b]});
  }
  // Declared after `staged`, so a run that stops waits for the tile being written
  // before the temporaries are removed.
  ProbRecordWriter writer(ProbRecordWriter::ThreadsFor(writeTargets.size()),
                          std::min(static_cast<int>(writeTargets.size()), omp_get_max_threads()));
  TileScores results;
  std::vector<bool> scored(plan.Refs.size(), false);
  for (std::size_t h = 0; h < ws.Mosaic.FPAtiles.size(); ++h) {
    // Counted from 1, as the progress bar counts.
    op.State("Matching tile " + std::to_string(h + 1) + " of " +
             std::to_string(ws.Mosaic.FPAtiles.size()));
    if (op.Step(static_cast<int>(h))) {
      result.Aborted = true;
      return result;
    }
    if (!request.LoadTile(ws, host, h)) return result;
    CheckSameGrid(ws.Mosaic, matchedGrid, h);
    ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(h);
    const TileType& tile = ws.Mosaic.FPAtiles[h];
    CorrelateTile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Library, tile, plan, results);
    if (ws.Process.AbortProcess) {
      result.Aborted = true;
      return result;
    }

    const int f = ws.Mosaic.FPAsize;
    const std::size_t pixels = static_cast<std::size_t>(f) * f;
    const std::size_t lastSlot = plan.Refs.size() - 1;
    ws.Analysis.ProbTile.assign(
        results.begin() + static_cast<std::ptrdiff_t>(lastSlot * pixels),
        results.begin() + static_cast<std::ptrdiff_t>((lastSlot + 1) * pixels));
    for (std::size_t s = 0; s < plan.Refs.size(); ++s)
      for (std::size_t p = 0; !scored[s] && p < pixels; ++p)
        scored[s] = results[s * pixels + p].meanProb != 0;
    // The records are written while the next tile is read and correlated.
    writer.Submit(std::move(results), h, pixels, writeTargets, h + 1 == ws.Mosaic.FPAtiles.size());
    // ProbMap holds the latest reference's results during the run (without its score).
    for (int i = 0; i < f; ++i)
      for (int j = 0; j < f; ++j) {
        ProbabilityType p = ws.Analysis.ProbTile[static_cast<std::size_t>(i) * f + j];
        p.meanProb = 0;
        ws.Analysis.ProbMap(tile.iZero + i, tile.jZero + j) = p;
      }
    result.TilesDone = h + 1;
  }
  writer.Finish();
  for (std::size_t s = 0; s < plan.Refs.size(); ++s)
    if (!scored[s]) result.AllZero.push_back(plan.Refs[s].Ref);

  ws.Project.SaveProjectMode = 0;  // SaveNormal
  // The save takes the new files into its commit, the project last.
  if (saving) request.SaveProject(ws, host);
  CommitUnderAnalysisNames(ws.Mosaic, ws.Analysis);
  LoadProb(ws.Mosaic, ws.Library, ws.Analysis, request.SelectedRef, ws.Library.RefSpec.size());
  ComputeActiveBox(ws.Mosaic);
  ws.Analysis.ProbMapLoaded = true;
  op.Finish();
  result.Completed = true;
  return result;
}

}  // namespace pelora
