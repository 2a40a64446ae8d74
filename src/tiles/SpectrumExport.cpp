// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/SpectrumExport.h"

#include <algorithm>
#include <utility>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "tiles/Derivatives.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileNames.h"

namespace pelora {

namespace {

void CheckPixel(const LoadedTile& tile, const SpectralCube& cube, const char* name, int bands) {
  if (cube.Bands() < bands || tile.TileI < 0 || tile.TileJ < 0 || tile.TileI >= cube.Edge() ||
      tile.TileJ >= cube.Edge())
    throw RangeError(std::string("pixel [") + std::to_string(tile.TileI) + "," +
                     std::to_string(tile.TileJ) + "] of " + std::to_string(bands) +
                     " bands is not in " + name + " (" + std::to_string(cube.Bands()) +
                     " bands of " + std::to_string(cube.Edge()) + " x " +
                     std::to_string(cube.Edge()) + ")");
}

// Everything a tile export loads, put back afterwards: the mosaic in memory, its
// machine data and its tile stay as they were, so a later pixel lookup still
// finds the spectra of the tile that nFPAtile names.
class MosaicSnapshot {
 public:
  MosaicSnapshot(MosaicState& mosaic, LoadedTile& tile) : mosaic_(mosaic), tile_(tile) { Swap(); }
  ~MosaicSnapshot() { Swap(); }
  MosaicSnapshot(const MosaicSnapshot&) = delete;
  MosaicSnapshot& operator=(const MosaicSnapshot&) = delete;
  // After the first swap the workspace members hold what the snapshot started with.
  void KeepMachineDataForLoad() {
    mosaic_.MachineType = savedMosaic_.MachineType;
    SetFPAsize(mosaic_, savedMosaic_.FPAsize);
    mosaic_.FPAresolution = savedMosaic_.FPAresolution;
    mosaic_.MaxNtiles = savedMosaic_.MaxNtiles;
    mosaic_.SpecFPArawMode = savedMosaic_.SpecFPArawMode;
    mosaic_.SpecFPAConvMode = savedMosaic_.SpecFPAConvMode;
  }

 private:
  void Swap() {
    using std::swap;
    swap(mosaic_.MachineType, savedMosaic_.MachineType);
    swap(mosaic_.FPAsize, savedMosaic_.FPAsize);
    swap(mosaic_.FPAresolution, savedMosaic_.FPAresolution);
    swap(mosaic_.MaxNtiles, savedMosaic_.MaxNtiles);
    swap(mosaic_.SpecFPArawMode, savedMosaic_.SpecFPArawMode);
    swap(mosaic_.SpecFPAConvMode, savedMosaic_.SpecFPAConvMode);
    swap(mosaic_.FPAtiles, savedMosaic_.FPAtiles);
    swap(mosaic_.MosaicMaxM, savedMosaic_.MosaicMaxM);
    swap(mosaic_.MosaicMaxN, savedMosaic_.MosaicMaxN);
    swap(mosaic_.OverviewMap, savedMosaic_.OverviewMap);
    swap(tile_.CubeSPE, savedTile_.CubeSPE);
    swap(tile_.CubeSP1, savedTile_.CubeSP1);
    swap(tile_.CubeSP2, savedTile_.CubeSP2);
    swap(tile_.DerivativesPending, savedTile_.DerivativesPending);
    swap(mosaic_.WaveNo, savedMosaic_.WaveNo);
    swap(mosaic_.nWaveNo, savedMosaic_.nWaveNo);
    swap(mosaic_.WaveNoStep, savedMosaic_.WaveNoStep);
    swap(tile_.NoiseData, savedTile_.NoiseData);
    swap(tile_.NoiseFileName, savedTile_.NoiseFileName);
    swap(tile_.NoiseAvailable, savedTile_.NoiseAvailable);
  }
  MosaicState& mosaic_;
  LoadedTile& tile_;
  MosaicState savedMosaic_;
  LoadedTile savedTile_;
};

}  // namespace

std::string SingleSpectrumCsv(const UserSettings& user, const MosaicState& mosaic,
                              const LoadedTile& tile) {
  const bool second = user.Settings.Include2ndDerivative;
  const int bands = mosaic.nWaveNo;
  if (mosaic.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the tile has " + std::to_string(bands) + " bands but only " +
                     std::to_string(mosaic.WaveNo.size()) + " wavenumbers are loaded");
  CheckPixel(tile, tile.CubeSPE, "the spectra", bands);
  CheckPixel(tile, tile.CubeSP1, "the first derivative", bands);
  if (second) CheckPixel(tile, tile.CubeSP2, "the second derivative", bands);
  const std::string sep(1, CsvSeparator(user.Format.DecimalSeparator));
  TextWriter w;
  w.Line("WaveNumber" + sep + "Raw spectrum" + sep + "1st derivative" +
         (second ? sep + "2nd derivative" : ""));
  for (int b = 0; b < bands; ++b) {
    std::string line = FormatScientific23(mosaic.WaveNo[static_cast<std::size_t>(b)]) + sep +
                       FormatScientific23(tile.CubeSPE.At(b, tile.TileI, tile.TileJ)) + sep +
                       FormatScientific23(tile.CubeSP1.At(b, tile.TileI, tile.TileJ));
    if (second) line += sep + FormatScientific23(tile.CubeSP2.At(b, tile.TileI, tile.TileJ));
    w.Line(line);
  }
  return w.Text();
}

void ExportSpectrumToCSVClick(const UserSettings& user, const MosaicState& mosaic, LoadedTile& tile,
                              Host& host) {
  if (mosaic.FPAtiles.empty() || mosaic.MosaicMaxM == 0) return;
  FileDialog d;
  d.Title = "Export the spectrum of the pixel as CSV";
  d.Filter = "Export spectrum to text file (*.csv)|*.csv";
  d.FileName = StemOf(mosaic.FPAtiles.at(mosaic.nFPAtile).FPAfileName) + "[" +
               std::to_string(tile.TileI) + "," + std::to_string(tile.TileJ) + "]" + ".csv";
  auto chosen = host.SaveFile(d);
  if (!chosen) return;
  std::string path = *chosen;
  if (ExtensionOf(path).empty()) path += ".csv";
  EnsureDerivatives(user.Settings, mosaic, tile);
  WriteFileAtomic(path, SingleSpectrumCsv(user, mosaic, tile));
}

std::string TileCsv(const FormatSettings& format, const MosaicState& mosaic, const LoadedTile& tile,
                    TileExtent measured) {
  const int bands = mosaic.nWaveNo;
  const int f = tile.CubeSPE.Edge();
  const std::string name =
      mosaic.FPAtiles.empty()
          ? std::string("the tile in memory")
          : "'" +
                mosaic.FPAtiles[std::min<std::size_t>(mosaic.nFPAtile, mosaic.FPAtiles.size() - 1)]
                    .FPAfileName +
                "'";
  if (f == 0 || f != mosaic.FPAsize || tile.CubeSPE.Bands() < bands || bands <= 0 ||
      mosaic.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError(name + " cannot be exported: it holds " +
                     std::to_string(tile.CubeSPE.Bands()) + " bands of " + std::to_string(f) +
                     " x " + std::to_string(f) + " pixels, " + std::to_string(bands) +
                     " bands of " + std::to_string(mosaic.FPAsize) + " x " +
                     std::to_string(mosaic.FPAsize) + " are needed");
  const int mi = std::min(measured.I, f), mj = std::min(measured.J, f);
  if (mi <= 0 || mj <= 0)
    throw RangeError(name +
                     " cannot be exported: the machine data file says it holds no "
                     "measured pixel");
  const char sep = CsvSeparator(format.DecimalSeparator);
  const char dec = format.DecimalSeparator;
  std::string out;
  out.reserve(static_cast<std::size_t>(mi) * mj * (static_cast<std::size_t>(bands) * 12 + 12));
  out += "Wavenumber:";
  for (int b = 0; b < bands; ++b) {
    out += sep;
    out += FormatGeneral(mosaic.WaveNo[static_cast<std::size_t>(b)], dec);
  }
  out += "\r\n";
  // The padding of a tile smaller than its FPA size is no part of the sample.
  for (int j = mj - 1; j >= 0; --j)
    for (int i = mi - 1; i >= 0; --i) {
      out += '[';
      out += std::to_string(i);
      out += 'x';
      out += std::to_string(j);
      out += ']';
      const float* px = tile.CubeSPE.Data() + static_cast<std::size_t>(i) * f + j;
      for (int b = 0; b < bands; ++b) {
        out += sep;
        out += FormatGeneral(px[static_cast<std::size_t>(b) * f * f], dec);
      }
      out += "\r\n";
    }
  return out;
}

std::string ExportTileToCsv(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                            const ProcessControl& process, Host& host, const std::string& speFile) {
  BusyScope busy(host);
  MosaicSnapshot snapshot(mosaic, tile);
  // Keys the tile's machine data file leaves out keep the loaded mosaic's values;
  // the export needs no noise record, so none is read.
  snapshot.KeepMachineDataForLoad();
  // Machine data missing beside the tile: the error comes before any file is written.
  LoadMachineData(mosaic, FolderOf(speFile) + kMachineDataFileName);
  mosaic.MosaicMaxM = mosaic.MosaicMaxN = mosaic.FPAsize;
  TileType entry;
  entry.FPAfileName = speFile;
  mosaic.FPAtiles = {entry};
  LoadTilesFromFile(user.Settings, mosaic, tile, process, host);
  // The measured part of an image cut into tiles depends on the tile's place, which
  // only its name tells; a file named otherwise is taken as the image's first tile.
  TileType placed = entry;
  try {
    const TileNumbers n = ParseTileNumbers(speFile, mosaic.MaxNtiles);
    placed.mTile = static_cast<std::uint16_t>(std::max(n.m, 0));
    placed.nTile = static_cast<std::uint16_t>(std::max(n.nUnflipped, 0));
  } catch (const Error&) {
  }
  const std::string text = TileCsv(user.Format, mosaic, tile, MeasuredExtentOf(mosaic, placed));
  const std::string csv = ChangeExtension(speFile, "csv");
  WriteFileAtomic(csv, text);
  return csv;
}

void ChooseAndExportTileToCsv(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                              const ProcessControl& process, Host& host) {
  FileDialog d;
  d.Title = "Choose the tile to export as CSV";
  d.Filter = "Converted FT-IR image file (*.spe)|*.spe|Any file (*.*)|*.*";
  d.FilterIndex = 1;
  d.MultiSelect = false;
  auto files = host.OpenFiles(d);
  if (files.empty()) return;
  ExportTileToCsv(user, mosaic, tile, process, host, files.front());
}

}  // namespace pelora
