#include "analysis/CorrelationAnalysis.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "analysis/CorrelationEngine.h"
#include "analysis/ProbabilityFile.h"
#include "analysis/ProbabilityMap.h"
#include "core/LongOperation.h"
#include "tiles/Mosaic.h"

namespace pelora {

namespace {

void WriteTileRecord(const std::string& path, bool create, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | (create ? std::ios::trunc : std::ios::app));
  if (!out)
    throw IoError(FileMessage(path, create ? "probability file cannot be created"
                                           : "probability file cannot be opened for appending"));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw IoError(FileMessage(path, "probability record could not be written"));
}

// The mosaic shares one wavenumber grid, the one the references were matched to.
void CheckSameGrid(const Workspace& ws, const std::vector<float>& matched, std::size_t h) {
  bool same = ws.WaveNo.size() == matched.size();
  for (std::size_t k = 0; same && k < matched.size(); ++k)
    same = std::abs(ws.WaveNo[k] - matched[k]) <= 1e-3f;
  if (!same)
    throw RangeError(FileMessage(ws.FPAtiles[h].FPAfileName,
                                 "the wavenumbers of this tile differ from those of the mosaic (" +
                                     std::to_string(ws.WaveNo.size()) + " bands where " +
                                     std::to_string(matched.size()) + " were matched)"));
}

}  // namespace

AnalysisResult AnalyzeForProbabilityBitBtnClick(Workspace& ws, Host& host,
                                                const AnalysisRequest& request) {
  AnalysisResult result;
  if (ws.FPAtiles.empty()) return result;
  if (!request.LoadTile) throw Error("the analysis was started without a tile loader");

  LongOperation op(ws, host, "Starting comparing map data to reference spectra");
  op.ProgressMax(static_cast<int>(ws.FPAtiles.size()) - 1);

  // The whole numbers first: a grid that fails there changes no weight at all.
  ReadPearsonsCorrelationWeights(ws, request.Weights);
  CheckwRangeActive(ws, request.Weights);

  ws.RefSpecChecked.assign(ws.RefSpec.size(), false);
  for (std::size_t b = 0; b < ws.RefSpec.size() && b < request.Checked.size(); ++b)
    ws.RefSpecChecked[b] = request.Checked[b];
  ws.AnalysedRefCount = static_cast<std::int32_t>(
      std::count(ws.RefSpecChecked.begin(), ws.RefSpecChecked.end(), true));
  if (ws.AnalysedRefCount == 0) {
    host.Message("Check those reference spectra you want to analyse for");
    return result;
  }

  if (request.Origin == AnalysisOrigin::Given) {
    ws.ProjectFileName = request.GivenProjectName;
  } else {
    FileDialog dialog;
    dialog.DefaultExt = ".ini";
    dialog.Filter = "Project file (*.ini)|*.INI";
    dialog.Title = "Automatically save project file when analysis is completed";
    ws.ProjectFileName = host.SaveFile(dialog).value_or(std::string());
  }

  op.State("Matching map spectra and reference spectra to same format");
  host.ProcessEvents();
  auto unmatched = MatchTilesAndRefSpectra(ws);
  for (const UnmatchedReference& u : unmatched) {
    if (u.Index >= ws.RefSpecChecked.size() || !ws.RefSpecChecked[u.Index]) continue;
    // A reference without points on the map grid cannot be correlated: it is left
    // out, and its file stays as it was, like that of any reference not checked.
    host.Message(UnmatchedMessage(ws, u));
    ws.RefSpecChecked[u.Index] = false;
    --ws.AnalysedRefCount;
    result.Unmatched.push_back(u);
  }
  if (ws.AnalysedRefCount == 0) {
    host.Message(
        "None of the checked reference spectra covers the wavenumbers of the map; nothing was "
        "analysed");
    return result;
  }

  ws.UseAllSpectraRange = request.UseWholeRange;
  ws.ProbMap.Resize(ws.MosaicMaxM, ws.MosaicMaxN);
  ws.ProbFiles.clear();
  for (std::uint32_t b = 0; b < ws.RefSpec.size(); ++b) ws.ProbFiles.push_back(ProbFileName(ws, b));

  const AnalysisPlan plan = PlanAnalysis(ws);
  const std::vector<float> matchedGrid = ws.WaveNo;
  std::vector<ProbabilityType> results;
  for (std::size_t h = 0; h < ws.FPAtiles.size(); ++h) {
    op.State("Matching tile " + std::to_string(h));
    if (op.Step(static_cast<int>(h))) {
      result.Aborted = true;
      return result;
    }
    if (!request.LoadTile(ws, host, h)) return result;
    CheckSameGrid(ws, matchedGrid, h);
    ws.nFPAtile = static_cast<std::uint32_t>(h);
    const TileType& tile = ws.FPAtiles[h];
    CorrelateTile(ws, tile, plan, results);

    const int f = ws.FPAsize;
    const std::size_t pixels = static_cast<std::size_t>(f) * f;
    for (std::size_t s = 0; s < plan.Refs.size(); ++s) {
      if (ws.AbortProcess) {
        result.Aborted = true;
        return result;
      }
      ws.ProbTile.assign(results.begin() + static_cast<std::ptrdiff_t>(s * pixels),
                         results.begin() + static_cast<std::ptrdiff_t>((s + 1) * pixels));
      WriteTileRecord(ws.ProbFiles[plan.Refs[s].Ref], h == 0, EncodeProbTile(ws.ProbTile));
    }
    // ProbMap holds the latest reference's results during the run (without its score).
    for (int i = 0; i < f; ++i)
      for (int j = 0; j < f; ++j) {
        ProbabilityType p = ws.ProbTile[static_cast<std::size_t>(i) * f + j];
        p.meanProb = 0;
        ws.ProbMap(tile.iZero + i, tile.jZero + j) = p;
      }
    result.TilesDone = h + 1;
  }

  ws.SaveProjectMode = 0;  // SaveNormal
  if (!ws.ProjectFileName.empty() && request.SaveProject) request.SaveProject(ws, host);
  LoadProb(ws, request.SelectedRef, ws.RefSpec.size());
  ComputeActiveBox(ws);
  ws.ProbMapLoaded = true;
  op.Finish();
  result.Completed = true;
  return result;
}

}  // namespace pelora
