// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the MP map shows, as plain data: the palette and the cells (pixel, value)
// in the order they are drawn; a later cell on the same pixel covers an earlier one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Map2D.h"
#include "core/Palette.h"
#include "core/Workspace.h"
#include "particles/ParticleChoice.h"

namespace pelora {

struct MapCell {
  int x = 0, y = 0;
  int value = 0;
};

struct PaletteEntry {
  int value = 0;
  Rgb colour{};
  std::string text;
};

// Inclusive pixel bounds of the area of active tiles.
struct MapArea {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};
MapArea ActiveArea(const MosaicState& mosaic);

// Where the MP map window keeps what it last drew in full; the map commands update it.
struct MPmapShownRef {
  bool& Shown;
  std::int32_t& Choice;  // "What to show" index of the last full map
  std::array<std::int32_t, 4>& CrossHairBox;
  bool& CrossHairOverview;
};

// Value 0 white; then per group (JoinParticlesInGroups) or per reference, value
// index + 1 with its colour and its name cut to 25 characters.
std::vector<PaletteEntry> MPmapPalette(const AnalysisSettings& settings,
                                       const ReferenceLibrary& library);

// The cell value of a particle's pixels: its group + 1, or, when references are not
// joined in groups (a palette entry per reference), its reference + 1.
int ParticleCellValue(const AnalysisSettings& settings, const aMPtype& mp);

// Every pixel of the active area at 0, then the pixels of the particles that the choice shows.
std::vector<MapCell> ParticleMapCells(const AnalysisSettings& settings, const MosaicState& mosaic,
                                      const ParticleState& particles, ParticleChoice choice);

// "Show all map": the refusals as an Error, else the cells; sets CurrentMP := -1 and
// `shown`: shown, its choice, the cross-hair box (the active area, upper bounds one past
// the last pixel) and the overview flag.
std::vector<MapCell> ShowAllMap(const AnalysisSettings& settings, const MosaicState& mosaic,
                                ParticleState& particles, ParticleChoice choice,
                                MPmapShownRef shown);

// "What to show" changed: nothing unless a full map is shown (`mapShown`) with another
// choice than `shownChoice`; otherwise 0 and then the particle value on every owned pixel
// of the area, and `shownChoice` becomes the choice.
std::vector<MapCell> WhatToShowChanged(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       const ParticleState& particles, ParticleChoice choice,
                                       bool mapShown, std::int32_t& shownChoice);

// Size class 1 to 8 of a major dimension in µm (d <= 5, 5 < d <= 10, ... d > 200).
int SizeClassOf(double majorMicrons);
bool PassesSizeFilter(const MosaicState& mosaic, const ParticleState& particles, const aMPtype& mp);
bool GroupShown(const ReferenceLibrary& library, std::uint32_t GroupIndex);

// The filtered map after the filter dialog: the refusal as an Error,
// nothing (empty) without particles, else the background and the owned pixels whose
// particle passes the size classes and whose group is shown; the map state is then
// set as after "Show all map".
std::vector<MapCell> FilteredMap(const AnalysisSettings& settings, const MosaicState& mosaic,
                                 const ReferenceLibrary& library, ParticleState& particles,
                                 ParticleChoice whatToShow, MPmapShownRef shown);

// The cells laid on a grid of the area (outside cells ignored), later ones winning;
// pixels no cell reached hold -1.
Map2D<int> ComposeCells(const MapArea& area, const std::vector<MapCell>& cells);

}  // namespace pelora
