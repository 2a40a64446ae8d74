#pragma once
// What the MP map shows, as plain data: the palette and the cells (pixel, value)
// in the order they are drawn; a later cell on the same pixel covers an earlier one.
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
MapArea ActiveArea(const Workspace& ws);

// Value 0 white; then per group (JoinParticlesInGroups) or per reference, value
// index + 1 with its colour and its name cut to 25 characters.
std::vector<PaletteEntry> MPmapPalette(const Workspace& ws);

// The cell value of a particle's pixels: its group + 1, or, when references are not
// joined in groups (a palette entry per reference), its reference + 1.
int ParticleCellValue(const Workspace& ws, const aMPtype& mp);

// Every pixel of the active area at 0, then the pixels of the particles that the choice shows.
std::vector<MapCell> ParticleMapCells(const Workspace& ws, ParticleChoice choice);

// "Show all map": the refusals as an Error, else the cells; sets MPmapShown,
// MPmapShownChoice, CurrentMP := -1, CrossHairBox (the active area, upper bounds one
// past the last pixel) and CrossHairOverview.
std::vector<MapCell> ShowAllMap(Workspace& ws, ParticleChoice choice);

// "What to show" changed: nothing unless a full map is shown with another choice;
// otherwise 0 and then the particle value on every owned pixel of the area.
std::vector<MapCell> WhatToShowChanged(Workspace& ws, ParticleChoice choice);

// Size class 1 to 8 of a major dimension in µm (d <= 5, 5 < d <= 10, ... d > 200).
int SizeClassOf(double majorMicrons);
bool PassesSizeFilter(const Workspace& ws, const aMPtype& mp);
bool GroupShown(const Workspace& ws, std::uint32_t GroupIndex);

// The filtered map after the filter dialog: the refusal as an Error,
// nothing (empty) without particles, else the background and the owned pixels whose
// particle passes the size classes and whose group is shown; the map state is then
// set as after "Show all map".
std::vector<MapCell> FilteredMap(Workspace& ws, ParticleChoice whatToShow);

// The cells laid on a grid of the area (outside cells ignored), later ones winning;
// pixels no cell reached hold -1.
Map2D<int> ComposeCells(const MapArea& area, const std::vector<MapCell>& cells);

}  // namespace pelora
