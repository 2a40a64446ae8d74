// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All state of one analysis, in parts with one job each. Functions take the parts they use;
// the desktop program owns exactly one workspace, each test and each CLI command makes its own.
#include "core/state/AnalysisResults.h"
#include "core/state/JobState.h"
#include "core/state/LoadedTile.h"
#include "core/state/MosaicState.h"
#include "core/state/ParticleState.h"
#include "core/state/ReferenceLibrary.h"
#include "core/state/SingleSpectrum.h"
#include "core/state/UserSettings.h"

namespace pelora {

struct Workspace {
  UserSettings User;
  MosaicState Mosaic;
  LoadedTile Tile;
  ReferenceLibrary Library;
  AnalysisResults Analysis;
  ParticleState Particles;
  SingleSpectrum Single;
  ImportState Import;
  ProjectState Project;
  BatchState Batch;
  ProcessControl Process;
};

// Stores the FPA size, refusing what a byte cannot hold.
void SetFPAsize(MosaicState& mosaic, int size);
// The smallest FPA size (16, 32, 64, 128) that holds ni x nj pixels; 0 when none does.
int SmallestFPAsizeHolding(int ni, int nj);
// True when the FPA size is one of 16, 32, 64, 128.
bool FPAsizeValid(const MosaicState& mosaic);
void ClearTileCubes(LoadedTile& tile);
void ClearDerivativeCubes(LoadedTile& tile);
// Heat map bounds from the converted mode; then the settings are kept in the defaults
// file (a file that cannot be written gives a warning: the bounds hold for this run).
void SetBoundaries(UserSettings& user, const MosaicState& mosaic);

}  // namespace pelora
