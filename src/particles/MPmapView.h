// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the MP map window shows besides its cells: the cross-hair across its box, the
// measuring path, and the links from a map pixel to the particle table and to the
// main window's reference list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/HeatMapCells.h"
#include "core/Workspace.h"
#include "particles/ParticleChoice.h"

namespace pelora {

// The map's title: which particles it shows and how many were found
// ("MP map: microplastic particles (12)", "MP map: all particles (30), filtered").
std::string MPmapTitle(const ParticleState& particles, ParticleChoice choice, bool filtered);

// Two lines through the centre of the selected pixel (mapX, mapY; `mapOffset` from its
// corner), across the box (x0, x1, y0, y1 in pixels).
CrossHairLines MPmapCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset,
                              const std::array<std::int32_t, 4>& crossHairBox);

// The double-clicked pixel centres in chart coordinates (µm), joined by straight segments.
struct MeasuringPath {
  std::vector<std::pair<double, double>> Points;
  double Length() const;
};
// Appends the centre of pixel (x, y) and returns the label "Dimension: <µm, 1 decimal> µm".
std::string AddMeasuringPoint(MeasuringPath& path, const FormatSettings& format,
                              const MosaicState& mosaic, int x, int y);
std::string DimensionText(const MeasuringPath& path, char decimalSeparator);

// The particle that owns the pixel's max-fit entry (its list index), or -1.
int OwnerOfPixel(const ParticleState& particles, int x, int y);
// The table row of a particle under a "What to report" choice: row MPnumber + 1 (only MP) or
// ParticleNumber + 1 (all particles); nullopt when the particle has no row there.
std::optional<int> TableRowOfParticle(const ParticleState& particles, ParticleChoice choice,
                                      int particle);
// The first reference of the pixel's max-fit entry, nullopt without an entry or score.
std::optional<std::uint32_t> FirstReferenceAt(const ParticleState& particles, int x, int y);

}  // namespace pelora
