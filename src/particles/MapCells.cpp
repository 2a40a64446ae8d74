// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MapCells.h"

#include <algorithm>

#include "core/Errors.h"
#include "particles/MaxFitMap.h"

namespace pelora {

namespace {

const char* kNotLoaded =
    "Tiles must be loaded, references spectra must be loaded, regression must be run befor you can "
    "show MP";

void Background(const MosaicState& mosaic, std::vector<MapCell>& cells) {
  const MapArea a = ActiveArea(mosaic);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) cells.push_back({x, y, 0});
}

bool Shows(ParticleChoice choice, const aMPtype& mp) {
  return choice == ParticleChoice::AllParticles || mp.MP;
}

// The owner of a pixel's entry, or nullptr.
const aMPtype* OwnerAt(const ParticleState& particles, int x, int y) {
  const MFshortType* e = MaxFitEntryAt(particles, x, y);
  if (e == nullptr || e->ParticleNumber < 0 ||
      static_cast<std::size_t>(e->ParticleNumber) >= particles.MPlist.size())
    return nullptr;
  return &particles.MPlist[static_cast<std::size_t>(e->ParticleNumber)];
}

void SetShownState(const MosaicState& mosaic, ParticleChoice choice, MPmapShownRef shown) {
  const MapArea a = ActiveArea(mosaic);
  shown.Shown = true;
  shown.Choice = static_cast<std::int32_t>(choice);
  shown.CrossHairBox = {a.x0, a.x1 + 1, a.y0, a.y1 + 1};
  shown.CrossHairOverview = true;
}

}  // namespace

MapArea ActiveArea(const MosaicState& mosaic) {
  const int f = mosaic.FPAsize;
  MapArea a;
  a.x0 = mosaic.ActiveMmin * f;
  a.x1 = (mosaic.ActiveMmax + 1) * f - 1;
  a.y0 = mosaic.ActiveNmin * f;
  a.y1 = (mosaic.ActiveNmax + 1) * f - 1;
  return a;
}

std::vector<PaletteEntry> MPmapPalette(const AnalysisSettings& settings,
                                       const ReferenceLibrary& library) {
  std::vector<PaletteEntry> p;
  p.push_back({0, {255, 255, 255}, ""});
  if (!library.RefSpecLoaded && library.RefSpec.empty()) return p;
  if (settings.JoinParticlesInGroups) {
    for (std::size_t g = 0; g < library.RefSpecGroup.size(); ++g)
      p.push_back({static_cast<int>(g) + 1, library.RefSpecGroup[g].c,
                   library.RefSpecGroup[g].Group.substr(0, 25)});
  } else {
    for (std::size_t r = 0; r < library.RefSpec.size(); ++r)
      p.push_back({static_cast<int>(r) + 1, library.RefSpec[r].c,
                   library.RefSpec[r].Heading.substr(0, 25)});
  }
  return p;
}

int ParticleCellValue(const AnalysisSettings& settings, const aMPtype& mp) {
  return static_cast<int>(settings.JoinParticlesInGroups ? mp.GroupIndex : mp.RefIndex) + 1;
}

std::vector<MapCell> ParticleMapCells(const AnalysisSettings& settings, const MosaicState& mosaic,
                                      const ParticleState& particles, ParticleChoice choice) {
  std::vector<MapCell> cells;
  // Made once at its size: grown cell by cell, the background of a full sample (1.6 M
  // cells) was copied and faulted in again with every doubling.
  const MapArea a = ActiveArea(mosaic);
  std::size_t n = a.x1 >= a.x0 && a.y1 >= a.y0
                      ? static_cast<std::size_t>(a.Width()) * static_cast<std::size_t>(a.Height())
                      : 0;
  for (const aMPtype& mp : particles.MPlist)
    if (Shows(choice, mp)) n += std::min(mp.x.size(), mp.y.size());
  cells.reserve(n);
  Background(mosaic, cells);
  for (const aMPtype& mp : particles.MPlist) {
    if (!Shows(choice, mp)) continue;
    const int v = ParticleCellValue(settings, mp);
    for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
      cells.push_back({mp.x[k], mp.y[k], v});
  }
  return cells;
}

std::vector<MapCell> ShowAllMap(const AnalysisSettings& settings, const MosaicState& mosaic,
                                ParticleState& particles, ParticleChoice choice,
                                MPmapShownRef shown) {
  if (mosaic.MosaicMaxM == 0) throw RefusedError(kNotLoaded);
  if (particles.MaxFitIndex.Empty()) throw RefusedError("Find MP before showing them");
  particles.CurrentMP = -1;
  std::vector<MapCell> cells = ParticleMapCells(settings, mosaic, particles, choice);
  SetShownState(mosaic, choice, shown);
  return cells;
}

std::vector<MapCell> WhatToShowChanged(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       const ParticleState& particles, ParticleChoice choice,
                                       bool mapShown, std::int32_t& shownChoice) {
  std::vector<MapCell> cells;
  if (!mapShown || static_cast<std::int32_t>(choice) == shownChoice) return cells;
  const MapArea a = ActiveArea(mosaic);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) {
      const aMPtype* owner = OwnerAt(particles, x, y);
      if (owner == nullptr) continue;
      cells.push_back({x, y, 0});
      if (Shows(choice, *owner)) cells.push_back({x, y, ParticleCellValue(settings, *owner)});
    }
  shownChoice = static_cast<std::int32_t>(choice);
  return cells;
}

int SizeClassOf(double d) {
  if (d <= 5) return 1;
  if (d <= 10) return 2;
  if (d <= 20) return 3;
  if (d <= 50) return 4;
  if (d <= 100) return 5;
  if (d <= 150) return 6;
  if (d <= 200) return 7;
  return 8;
}

bool PassesSizeFilter(const MosaicState& mosaic, const ParticleState& particles,
                      const aMPtype& mp) {
  if (particles.ShowSizeClass[0]) return true;
  return particles.ShowSizeClass[static_cast<std::size_t>(
      SizeClassOf(static_cast<double>(mp.MajorDim) * static_cast<double>(mosaic.FPAresolution)))];
}

bool GroupShown(const ReferenceLibrary& library, std::uint32_t GroupIndex) {
  // Without a group list there is nothing to hide.
  if (GroupIndex >= library.RefSpecGroup.size()) return library.RefSpecGroup.empty();
  return library.RefSpecGroup[GroupIndex].ShowIt;
}

std::vector<MapCell> FilteredMap(const AnalysisSettings& settings, const MosaicState& mosaic,
                                 const ReferenceLibrary& library, ParticleState& particles,
                                 ParticleChoice whatToShow, MPmapShownRef shown) {
  if (mosaic.MosaicMaxM == 0) throw RefusedError(kNotLoaded);
  std::vector<MapCell> cells;
  if (particles.MPlist.empty()) return cells;
  particles.CurrentMP = -1;
  Background(mosaic, cells);
  const MapArea a = ActiveArea(mosaic);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) {
      const aMPtype* owner = OwnerAt(particles, x, y);
      if (owner == nullptr) continue;
      if (PassesSizeFilter(mosaic, particles, *owner) && GroupShown(library, owner->GroupIndex))
        cells.push_back({x, y, ParticleCellValue(settings, *owner)});
    }
  SetShownState(mosaic, whatToShow, shown);
  return cells;
}

Map2D<int> ComposeCells(const MapArea& area, const std::vector<MapCell>& cells) {
  Map2D<int> grid(std::max(area.Width(), 0), std::max(area.Height(), 0), -1);
  for (const MapCell& c : cells) {
    const int gx = c.x - area.x0, gy = c.y - area.y0;
    if (grid.Contains(gx, gy)) grid(gx, gy) = c.value;
  }
  return grid;
}

}  // namespace pelora
