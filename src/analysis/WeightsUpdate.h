// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Pearsons correlation weights (update)": new weights give new scores from the
// stored r^2 values, without a new correlation.
#include <functional>

#include "analysis/WeightsGrid.h"
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Computes meanProb anew for every entry of the first FPAtiles.size() records of the
// file of every reference checked in the last analysis, from ProbWeights and the
// ranges that count; rPearson, Slope and any bytes after the last tile record stay
// as they were. The new files are written whole under temporary names
// (StagedProbFiles) for the save to put in place; the files themselves do not
// change here. A file shorter than the tile list stops the command. Progress once
// per reference.
void RewriteMeanProb(const MosaicState& mosaic, const ReferenceLibrary& library,
                     AnalysisResults& analysis, const ProjectState& project, Host& host);

// Saves the project as chosen in the save-or-save-as dialog (SaveProjectMode);
// returns false when that save was cancelled.
using WeightsProjectSaver = std::function<bool(Workspace& ws, Host& host)>;

// The command after its dialog (not cancelled): the grid read as whole numbers into
// PearsonsCorrelationWeights and kept in the defaults file, ProbWeights read from the
// grid, the new scores written under temporary names, then the project saved, which
// puts project and scores in place together (without a save the scores alone, as one
// commit). Returns false when the save was cancelled: nothing changes on disk and
// ProbWeights stays as it was.
bool UpdateWeights(Workspace& ws, Host& host, const WeightsGrid& grid,
                   const WeightsProjectSaver& save);

}  // namespace pelora
