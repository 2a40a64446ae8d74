#include "particles/MapCells.h"

#include "core/Errors.h"
#include "particles/MaxFitMap.h"

namespace pelora {

namespace {

const char* kNotLoaded =
    "Tiles must be loaded, references spectra must be loaded, regression must be run befor you can "
    "show MP";

void Background(const Workspace& ws, std::vector<MapCell>& cells) {
  const MapArea a = ActiveArea(ws);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) cells.push_back({x, y, 0});
}

bool Shows(ParticleChoice choice, const aMPtype& mp) {
  return choice == ParticleChoice::AllParticles || mp.MP;
}

// The owner of a pixel's entry, or nullptr.
const aMPtype* OwnerAt(const Workspace& ws, int x, int y) {
  const MFshortType* e = MaxFitEntryAt(ws, x, y);
  if (e == nullptr || e->ParticleNumber < 0 ||
      static_cast<std::size_t>(e->ParticleNumber) >= ws.Particles.MPlist.size())
    return nullptr;
  return &ws.Particles.MPlist[static_cast<std::size_t>(e->ParticleNumber)];
}

void SetShownState(Workspace& ws, ParticleChoice choice) {
  const MapArea a = ActiveArea(ws);
  ws.View.MPmapShown = true;
  ws.View.MPmapShownChoice = static_cast<std::int32_t>(choice);
  ws.View.CrossHairBox = {a.x0, a.x1 + 1, a.y0, a.y1 + 1};
  ws.View.CrossHairOverview = true;
}

}  // namespace

MapArea ActiveArea(const Workspace& ws) {
  const int f = ws.Mosaic.FPAsize;
  MapArea a;
  a.x0 = ws.Mosaic.ActiveMmin * f;
  a.x1 = (ws.Mosaic.ActiveMmax + 1) * f - 1;
  a.y0 = ws.Mosaic.ActiveNmin * f;
  a.y1 = (ws.Mosaic.ActiveNmax + 1) * f - 1;
  return a;
}

std::vector<PaletteEntry> MPmapPalette(const Workspace& ws) {
  std::vector<PaletteEntry> p;
  p.push_back({0, {255, 255, 255}, ""});
  if (!ws.Library.RefSpecLoaded && ws.Library.RefSpec.empty()) return p;
  if (ws.User.Settings.JoinParticlesInGroups) {
    for (std::size_t g = 0; g < ws.Library.RefSpecGroup.size(); ++g)
      p.push_back({static_cast<int>(g) + 1, ws.Library.RefSpecGroup[g].c,
                   ws.Library.RefSpecGroup[g].Group.substr(0, 25)});
  } else {
    for (std::size_t r = 0; r < ws.Library.RefSpec.size(); ++r)
      p.push_back({static_cast<int>(r) + 1, ws.Library.RefSpec[r].c,
                   ws.Library.RefSpec[r].Heading.substr(0, 25)});
  }
  return p;
}

int ParticleCellValue(const Workspace& ws, const aMPtype& mp) {
  return static_cast<int>(ws.User.Settings.JoinParticlesInGroups ? mp.GroupIndex : mp.RefIndex) + 1;
}

std::vector<MapCell> ParticleMapCells(const Workspace& ws, ParticleChoice choice) {
  std::vector<MapCell> cells;
  Background(ws, cells);
  for (const aMPtype& mp : ws.Particles.MPlist) {
    if (!Shows(choice, mp)) continue;
    const int v = ParticleCellValue(ws, mp);
    for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
      cells.push_back({mp.x[k], mp.y[k], v});
  }
  return cells;
}

std::vector<MapCell> ShowAllMap(Workspace& ws, ParticleChoice choice) {
  if (ws.Mosaic.MosaicMaxM == 0) throw RefusedError(kNotLoaded);
  if (ws.Particles.MaxFitIndex.Empty()) throw RefusedError("Find MP before showing them");
  ws.Particles.CurrentMP = -1;
  std::vector<MapCell> cells = ParticleMapCells(ws, choice);
  SetShownState(ws, choice);
  return cells;
}

std::vector<MapCell> WhatToShowChanged(Workspace& ws, ParticleChoice choice) {
  std::vector<MapCell> cells;
  if (!ws.View.MPmapShown || static_cast<std::int32_t>(choice) == ws.View.MPmapShownChoice)
    return cells;
  const MapArea a = ActiveArea(ws);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) {
      const aMPtype* owner = OwnerAt(ws, x, y);
      if (owner == nullptr) continue;
      cells.push_back({x, y, 0});
      if (Shows(choice, *owner)) cells.push_back({x, y, ParticleCellValue(ws, *owner)});
    }
  ws.View.MPmapShownChoice = static_cast<std::int32_t>(choice);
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

bool PassesSizeFilter(const Workspace& ws, const aMPtype& mp) {
  if (ws.Particles.ShowSizeClass[0]) return true;
  return ws.Particles.ShowSizeClass[static_cast<std::size_t>(SizeClassOf(
      static_cast<double>(mp.MajorDim) * static_cast<double>(ws.Mosaic.FPAresolution)))];
}

bool GroupShown(const Workspace& ws, std::uint32_t GroupIndex) {
  // Without a group list there is nothing to hide.
  if (GroupIndex >= ws.Library.RefSpecGroup.size()) return ws.Library.RefSpecGroup.empty();
  return ws.Library.RefSpecGroup[GroupIndex].ShowIt;
}

std::vector<MapCell> FilteredMap(Workspace& ws, ParticleChoice whatToShow) {
  if (ws.Mosaic.MosaicMaxM == 0) throw RefusedError(kNotLoaded);
  std::vector<MapCell> cells;
  if (ws.Particles.MPlist.empty()) return cells;
  ws.Particles.CurrentMP = -1;
  Background(ws, cells);
  const MapArea a = ActiveArea(ws);
  for (int x = a.x0; x <= a.x1; ++x)
    for (int y = a.y0; y <= a.y1; ++y) {
      const aMPtype* owner = OwnerAt(ws, x, y);
      if (owner == nullptr) continue;
      if (PassesSizeFilter(ws, *owner) && GroupShown(ws, owner->GroupIndex))
        cells.push_back({x, y, ParticleCellValue(ws, *owner)});
    }
  SetShownState(ws, whatToShow);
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
