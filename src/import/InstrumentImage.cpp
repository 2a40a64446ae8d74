// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/InstrumentImage.h"

#include <algorithm>

#include "import/ConversionFiles.h"
#include "tiles/Mosaic.h"
#include "tiles/TileNames.h"

namespace pelora {

std::vector<TileType> TileGrid(const std::string& prefix, int width, int height, int edge) {
  const int cols = (width + edge - 1) / edge, rows = (height + edge - 1) / edge;
  std::vector<TileType> tiles;
  tiles.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      TileType t;
      t.iZero = static_cast<std::uint16_t>(col * edge);
      t.jZero = static_cast<std::uint16_t>(row * edge);
      t.mTile = static_cast<std::uint16_t>(col);
      t.nTile = static_cast<std::uint16_t>(row);
      t.FPAfileName = TileFileName(prefix, col, row, "spe");
      tiles.push_back(t);
    }
  return tiles;
}

bool WriteInstrumentImage(Workspace& ws, Host& host, const InstrumentImage& image,
                          ConversionFiles& out) {
  const int edge = ws.Mosaic.FPAsize;
  const int bands = static_cast<int>(image.WaveNo.size());
  ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(bands);
  ws.Mosaic.WaveNo = image.WaveNo;
  ws.Mosaic.FPAtiles = image.Tiles;
  ws.Mosaic.nFPAtile = image.Tiles.empty() ? 0 : static_cast<std::uint32_t>(image.Tiles.size() - 1);
  host.SetProgressMax(static_cast<int>(image.Tiles.size()));

  SpectralCube& cube = ws.Tile.CubeSPE;
  cube.Clear();
  cube.Resize(edge, bands);
  std::vector<TileType> written;
  for (std::size_t t = 0; t < image.Tiles.size(); ++t) {
    const TileType& tile = image.Tiles[t];
    const bool holds = image.ReadTile(t, cube);
    if (ws.Process.AbortProcess) return false;
    if (holds) {
      out.Tile(tile.FPAfileName, cube, bands, ws.Mosaic.WaveNo);
      written.push_back(tile);
      if (image.Overview != InstrumentImage::OverviewValues::None) {
        // Tiles with few bands (binned exports) show their last band instead.
        const float* values = cube.Band(std::min(kOverviewBand, bands - 1));
        const bool clip = image.Overview == InstrumentImage::OverviewValues::Clipped;
        for (int i = 0; i < edge; ++i)
          for (int j = 0; j < edge; ++j) {
            const float v = values[static_cast<std::size_t>(i) * edge + j];
            ws.Mosaic.OverviewMap.At(tile.iZero + i, tile.jZero + j) =
                clip ? ClipToHeatMapBounds(ws.User.Settings, v) : v;
          }
      }
    }
    host.SetProgress(static_cast<int>(t + 1));
    host.ProcessEvents();
    if (ws.Process.AbortProcess) return false;
  }
  ws.Mosaic.FPAtiles = written;
  ws.Mosaic.nFPAtile = written.empty() ? 0 : static_cast<std::uint32_t>(written.size() - 1);
  if (!image.Placed) RecomputeExtents(ws.Mosaic);
  ws.Mosaic.Measured = {};
  if (image.ImageI % edge != 0 || image.ImageJ % edge != 0)
    ws.Mosaic.Measured = {0, 0, image.ImageI, image.ImageJ};
  ws.Mosaic.MachineType = image.MachineType;
  ws.Mosaic.MosaicName = image.MosaicName;
  ws.Mosaic.MosaicBands = bands;
  out.Commit(ws.User.Format, ws.Mosaic, image.Lines);
  return true;
}

}  // namespace pelora
