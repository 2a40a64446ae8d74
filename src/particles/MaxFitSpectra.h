// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Max fit spectra output": per material group, the raw, first and second derivative
// spectra of the best pixel of each of its microplastic particles, with the scores
// and the noise of each spectrum, in three CSV files beside the tiles.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// The residual standard deviation of a straight-line fit of y against the
// wavenumbers of the noise range; 0 when the range holds fewer than three bands.
double NoiseOfRange(const std::vector<float>& waveNo, const std::vector<float>& y, int first,
                    int end);
// The noise range [first, end) from NoiseBoundaries (bands counted from 1 on).
std::pair<int, int> NoiseRange(const AnalysisSettings& settings, const MosaicState& mosaic);

// A group name as part of a file name: characters a file name cannot hold become '_'.
std::string FileNamePart(const std::string& name);

// Writes the files; returns their paths. The tile of the last particle's best pixel
// stays in memory and that pixel stays selected: (mapX, mapY) is where the tile is
// looked up, so the caller passes the selection it keeps.
std::vector<std::string> MaxFitSpecOut(const UserSettings& user, MosaicState& mosaic,
                                       LoadedTile& tile, const ReferenceLibrary& library,
                                       const ParticleState& particles, const ProjectState& project,
                                       Host& host, std::int32_t& mapX, std::int32_t& mapY);

}  // namespace pelora
