#pragma once
// "Pearsons correlation weights (update)": new weights give new scores from the
// stored r^2 values, without a new correlation.
#include <functional>

#include "analysis/WeightsGrid.h"
#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Rewrites meanProb of every entry of the first FPAtiles.size() records of the file
// of every reference checked in the last analysis, from ProbWeights and the ranges
// that count; rPearson, Slope and any bytes after the last tile record stay as they
// were. Each file is checked whole before it is replaced, so a file shorter than the
// tile list stops the command with that file unchanged (files done before keep
// their new scores). Progress once per reference.
void RewriteMeanProb(Workspace& ws, Host& host);

// Saves the project as chosen in the save-or-save-as dialog (SaveProjectMode);
// returns false when that save was cancelled.
using WeightsProjectSaver = std::function<bool(Workspace& ws, Host& host)>;

// The command after its dialog (not cancelled): the grid read as whole numbers into
// PearsonsCorrelationWeights and written to the defaults file, the project saved,
// ProbWeights read from the grid, then the scores rewritten. Returns false when the
// save was cancelled (nothing rewritten).
bool PearsonCorrBitBtnClick(Workspace& ws, Host& host, const WeightsGrid& grid,
                            const WeightsProjectSaver& save);

}  // namespace pelora
