// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maps both front ends draw: a heat map (the overview, a probability map, the
// signal-to-noise map) with axes in µm, a title and a colour scale with its values,
// and the MP map of the particles with the legend of its palette. The desktop's
// exports and the command line's images are these figures, so a map looks the same
// from either.
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "analysis/HeatMapCells.h"
#include "core/Map2D.h"
#include "core/Workspace.h"
#include "figures/FigureFile.h"
#include "particles/MapCells.h"

namespace pelora::figures {

struct HeatMapFigure {
  HeatMapGrid Grid;         // cell (x, y) drawn at x · cellSize, y · cellSize µm, y upwards
  std::string Title;        // "Overview, band 200 (2260 cm⁻¹)", "Probability: PS"
  std::string ScaleLabel;   // the colour scale's axis: the spectroscopy mode, "Score"
  double Min = 0, Max = 1;  // the colour range; values outside take the end colours
};

// Every pixel of a map [x][y], from (0, 0), in cells of cellSize µm.
HeatMapGrid WholeMapGrid(const Map2D<float>& values, double cellSize);

// The colour range the heat map window shows: the lowest to the highest value that is
// a number (from 0 when fromZero), one unit wide when they are equal.
struct ValueRange {
  double Min = 0, Max = 1;
};
ValueRange ShownRange(const HeatMapGrid& grid, bool fromZero);

std::vector<std::uint8_t> EncodeHeatMap(const HeatMapFigure& figure, FigureFormat format,
                                        FigureSize size = {}, const std::string& shown = "");
void WriteHeatMap(const std::string& path, const HeatMapFigure& figure, FigureFormat format,
                  FigureSize size = {});

struct MPmapFigure {
  MapArea Area;                       // the pixels shown (inclusive bounds)
  Map2D<int> Cells;                   // palette value per pixel of Area, -1 where none
  std::vector<PaletteEntry> Palette;  // value 0 is the background and has no legend line
  double PixelSize = 1;               // µm
  std::string Title = "MP map";       // lines split by '\n'
  bool Legend = true;
  bool LegendOfShownOnly = false;  // legend lines only for the values some cell holds
};

// The MP map of cells over the active area, in the palette of the settings and the library.
MPmapFigure MPmapFigureOf(const AnalysisSettings& settings, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const std::vector<MapCell>& cells);

std::vector<std::uint8_t> EncodeMPmap(const MPmapFigure& figure, FigureFormat format,
                                      FigureSize size = {}, const std::string& shown = "");
// Painted now, encoded by a thread of its own when an image (see PaintPlotLater).
std::future<std::vector<std::uint8_t>> EncodeMPmapLater(const MPmapFigure& figure,
                                                        FigureFormat format, FigureSize size = {},
                                                        const std::string& shown = "");
void WriteMPmap(const std::string& path, const MPmapFigure& figure, FigureFormat format,
                FigureSize size = {});

}  // namespace pelora::figures
