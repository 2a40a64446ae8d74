// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The probability map of one reference: loading it from its file, the points the
// heat map draws, and the removal of the files of an analysis that was never saved.
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/AnalysisResults.h"
#include "core/state/JobState.h"
#include "core/state/MosaicState.h"
#include "core/state/ReferenceLibrary.h"

namespace pelora {

// ProbMapRefSpec := the list's selected index (0 for an empty list); when that
// reference was checked in the last analysis its file is loaded into ProbMap.
// Returns whether a file was loaded.
bool LoadProb(const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
              std::uint32_t selected, std::size_t listCount);

// One cell of the heat map: position in micrometres and the score.
struct HeatMapPoint {
  float X = 0;
  float Value = 0;
  float Y = 0;
};

// The cells UpdateProbMap draws: meanProb of every pixel of the box of active tiles,
// x outer, at (x * FPAresolution, y * FPAresolution). Empty with drawn = false when
// the selected reference was not checked in the last analysis (the heat map keeps what it shows).
std::vector<HeatMapPoint> ProbMapPoints(const MosaicState& mosaic, const ReferenceLibrary& library,
                                        const AnalysisResults& analysis, std::uint32_t selected,
                                        bool& drawn);

// When no project file is active, deletes every existing file of ProbFiles; the
// files of an unsaved analysis are temporary. Returns the files deleted.
std::vector<std::string> DeleteUnsavedProbFiles(const AnalysisResults& analysis,
                                                const ProjectState& project);

}  // namespace pelora
