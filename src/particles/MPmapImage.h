#pragma once
// The MP map as an image, for the command line: one block per pixel in the group
// (or reference) colours of the palette, the second map coordinate growing upwards
// as on the chart, and the legend of the palette beside it.
#include <string>
#include <vector>

#include "core/PngWriter.h"
#include "core/Workspace.h"
#include "particles/MapCells.h"

namespace pelora {

RgbImage RenderMPmap(const Workspace& ws, const std::vector<MapCell>& cells,
                     bool withLegend = true);
void WriteMPmapPng(const Workspace& ws, const std::vector<MapCell>& cells, const std::string& path);

// Text in a 5 x 7 pixel font (letters shown in capitals), `scale` image pixels a font pixel.
void DrawText(RgbImage& image, int x, int y, const std::string& text, int scale, Rgb colour);

}  // namespace pelora
