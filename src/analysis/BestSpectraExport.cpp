// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/BestSpectraExport.h"

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/ProjectDialogs.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "tiles/Mosaic.h"

namespace pelora {

std::vector<std::vector<MapPixelIndex>> AbsorbingAreas(const Map2D<float>& overview, double t) {
  const int nx = overview.SizeX(), ny = overview.SizeY();
  const auto at = [ny](int i, int j) { return static_cast<std::size_t>(i) * ny + j; };
  std::vector<char> visited(static_cast<std::size_t>(nx) * ny, 0), queued(visited.size(), 0);
  std::vector<std::vector<MapPixelIndex>> areas;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      if (visited[at(i, j)] || !(overview.At(i, j) > t)) continue;
      std::vector<MapPixelIndex> area{{i, j}};
      queued[at(i, j)] = 1;
      for (std::size_t k = 0; k < area.size(); ++k) {
        const MapPixelIndex p = area[k];
        visited[at(p.i, p.j)] = 1;
        for (int di = -1; di <= 1; ++di)
          for (int dj = -1; dj <= 1; ++dj) {
            const int a = p.i + di, b = p.j + dj;
            if ((di == 0 && dj == 0) || a < 0 || b < 0 || a >= nx || b >= ny) continue;
            if (visited[at(a, b)] || queued[at(a, b)] || !(overview.At(a, b) > t)) continue;
            queued[at(a, b)] = 1;
            area.push_back({a, b});
          }
      }
      areas.push_back(std::move(area));
    }
  return areas;
}

float SelectedSignalToNoise(const LoadedTile& tile) {
  if (tile.NoiseData.planes.size() != 6 * NoiseRecord::kPlane || tile.TileI < 0 || tile.TileJ < 0 ||
      tile.TileI >= NoiseRecord::kEdge || tile.TileJ >= NoiseRecord::kEdge)
    return 0.f;
  const float n = tile.NoiseData.At(1, tile.TileI, tile.TileJ);
  const float s = tile.NoiseData.At(4, tile.TileI, tile.TileJ);
  return n > 0 ? s / n : 0.f;
}

namespace {

// Selects the pixel and brings its tile (with its noise record) into memory.
void SelectPixel(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                 Host& host, MapPixelIndex p) {
  if (!FindTheTile(settings, mosaic, tile, host, p.i, p.j))
    throw RangeError("the map pixel [" + std::to_string(p.i) + "," + std::to_string(p.j) +
                     "] lies in no loaded tile");
  if (tile.NoiseData.planes.size() != 6 * NoiseRecord::kPlane)
    throw RangeError("the tile '" + FileNameOf(mosaic.FPAtiles[mosaic.nFPAtile].FPAfileName) +
                     "' came into memory without its noise record");
}

}  // namespace

std::string BestSpectraText(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                            Host& host, double t) {
  if (!tile.NoiseAvailable || mosaic.FPAsize != NoiseRecord::kEdge)
    throw RangeError("the best spectra need the noise analysis of a mosaic of FPA size 128");
  const char sep = user.Format.DecimalSeparator;
  std::string text = "i-pixel\tj-pixel\tPixel count\tSN-ratio\tWavenumber:";
  for (float w : mosaic.WaveNo) text += "\t" + FormatFixed(w, 2, sep);
  text += "\r\n";
  // A tile read before the noise analysis existed has no noise record yet.
  if (tile.NoiseData.planes.size() != 6 * NoiseRecord::kPlane)
    mosaic.nFPAtile = static_cast<std::uint32_t>(mosaic.FPAtiles.size());
  for (const auto& area : AbsorbingAreas(mosaic.OverviewMap, t)) {
    BestSpectrum best{area.front(), static_cast<int>(area.size()), -1.f};
    for (const MapPixelIndex& p : area) {
      SelectPixel(user.Settings, mosaic, tile, host, p);
      const float ratio = SelectedSignalToNoise(tile);
      if (ratio > best.Ratio) best.Pixel = p, best.Ratio = ratio;
    }
    SelectPixel(user.Settings, mosaic, tile, host, best.Pixel);
    text += std::to_string(best.Pixel.i) + "\t" + std::to_string(best.Pixel.j) + "\t" +
            std::to_string(best.PixelCount) + "\t" + FormatFixed(best.Ratio, 2, sep) +
            "\tRaw spectrum";
    for (int b = 0; b < tile.CubeSPE.Bands(); ++b)
      text += "\t" + FormatScientific23(tile.CubeSPE.At(b, tile.TileI, tile.TileJ));
    text += "\r\n";
    host.ProcessEvents();
  }
  return text;
}

int WriteBestSpectra(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile, Host& host,
                     double t, const std::string& path) {
  const std::string text = BestSpectraText(user, mosaic, tile, host, t);
  int lines = 0;
  for (char c : text) lines += c == '\n';
  WriteFileAtomic(path, text);
  return lines - 1;
}

std::optional<std::string> ChooseAndWriteBestSpectra(const UserSettings& user, MosaicState& mosaic,
                                                     LoadedTile& tile, const ProjectState& project,
                                                     Host& host, double t) {
  FileDialog d = DialogForProjectFile(project, "Export best spectra", "best-spectra", "txt");
  d.DefaultExt = ".txt";
  d.Filter = "Best fit spectra (*.txt)|*.TXT";
  auto path = host.SaveFile(d);
  if (!path) return std::nullopt;
  if (std::filesystem::exists(platform::PathFromUtf8(*path)) &&
      !host.Confirm("Overwrite existing file?"))
    return std::nullopt;
  BusyScope busy(host);
  WriteBestSpectra(user, mosaic, tile, host, t, *path);
  return path;
}

}  // namespace pelora
