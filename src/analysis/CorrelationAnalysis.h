// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Analyze for spectra fit": every pixel of every tile against every checked
// reference, one probability file per reference with one record per tile.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/MatchSpectra.h"
#include "analysis/WeightsGrid.h"
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Who started the analysis: the main window asks for the project file to save
// to; the batch and the command line give it.
enum class AnalysisOrigin { MainWindow, Given };

// Brings tile h of FPAtiles into memory: CubeSPE, WaveNo, and the derivative cubes
// (read from the .sp1/.sp2 files when present). Returns false when it stopped with a message.
using TileLoader = std::function<bool(Workspace& ws, Host& host, std::size_t h)>;
// Saves the project to ProjectFileName (called only when that name is not empty).
using ProjectSaver = std::function<void(Workspace& ws, Host& host)>;

struct AnalysisRequest {
  AnalysisOrigin Origin = AnalysisOrigin::MainWindow;
  std::string GivenProjectName;   // with AnalysisOrigin::Given; empty: no project save
  WeightsGrid Weights;            // the weights grid's cells
  std::vector<bool> Checked;      // the reference list's check marks, one per reference
  bool UseWholeRange = false;     // "Use whole spectral range for fitting" chosen
  std::uint32_t SelectedRef = 0;  // the reference highlighted in the list
  TileLoader LoadTile;
  ProjectSaver SaveProject;  // may be empty: nothing is saved
};

struct AnalysisResult {
  bool Completed = false;  // ran to its end (false: nothing to do, stopped or aborted)
  bool Aborted = false;
  std::size_t TilesDone = 0;
  std::vector<UnmatchedReference> Unmatched;  // checked references left out
  std::vector<std::uint32_t> AllZero;         // analysed references every pixel scored 0 against
};

// An Error, before any file is written, when no reference is checked or none of the
// checked ones covers the map's wavenumbers; a checked reference that does not is left
// out with a message, and the run goes on.
AnalysisResult AnalyzeTiles(Workspace& ws, Host& host, const AnalysisRequest& request);

// The tile loader of the program: LoadConvertedTile of tile h, nFPAtile := h, then
// the .sp1/.sp2 files when the settings' files exist; otherwise the derivatives are left
// pending, for CorrelateTile to compute block by block (the same values).
bool LoadAnalysisTile(Workspace& ws, Host& host, std::size_t h);

}  // namespace pelora
