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

void CheckPixel(const Workspace& ws, const SpectralCube& cube, const char* name, int bands) {
  if (cube.Bands() < bands || ws.Tile.TileI < 0 || ws.Tile.TileJ < 0 ||
      ws.Tile.TileI >= cube.Edge() || ws.Tile.TileJ >= cube.Edge())
    throw RangeError(std::string("pixel [") + std::to_string(ws.Tile.TileI) + "," +
                     std::to_string(ws.Tile.TileJ) + "] of " + std::to_string(bands) +
                     " bands is not in " + name + " (" + std::to_string(cube.Bands()) +
                     " bands of " + std::to_string(cube.Edge()) + " x " +
                     std::to_string(cube.Edge()) + ")");
}

// Everything a tile export loads, put back afterwards: the mosaic in memory, its
// machine data and its tile stay as they were, so a later pixel lookup still
// finds the spectra of the tile that nFPAtile names.
class MosaicSnapshot {
 public:
  explicit MosaicSnapshot(Workspace& ws) : ws_(ws) { Swap(); }
  ~MosaicSnapshot() { Swap(); }
  MosaicSnapshot(const MosaicSnapshot&) = delete;
  MosaicSnapshot& operator=(const MosaicSnapshot&) = delete;
  // After the first swap the workspace members hold what the snapshot started with.
  void KeepMachineDataForLoad() {
    ws_.Mosaic.MachineType = saved_.Mosaic.MachineType;
    SetFPAsize(ws_.Mosaic, saved_.Mosaic.FPAsize);
    ws_.Mosaic.FPAresolution = saved_.Mosaic.FPAresolution;
    ws_.Mosaic.MaxNtiles = saved_.Mosaic.MaxNtiles;
    ws_.Mosaic.SpecFPArawMode = saved_.Mosaic.SpecFPArawMode;
    ws_.Mosaic.SpecFPAConvMode = saved_.Mosaic.SpecFPAConvMode;
  }

 private:
  void Swap() {
    using std::swap;
    swap(ws_.Mosaic.MachineType, saved_.Mosaic.MachineType);
    swap(ws_.Mosaic.FPAsize, saved_.Mosaic.FPAsize);
    swap(ws_.Mosaic.FPAresolution, saved_.Mosaic.FPAresolution);
    swap(ws_.Mosaic.MaxNtiles, saved_.Mosaic.MaxNtiles);
    swap(ws_.Mosaic.SpecFPArawMode, saved_.Mosaic.SpecFPArawMode);
    swap(ws_.Mosaic.SpecFPAConvMode, saved_.Mosaic.SpecFPAConvMode);
    swap(ws_.Mosaic.FPAtiles, saved_.Mosaic.FPAtiles);
    swap(ws_.Mosaic.MosaicMaxM, saved_.Mosaic.MosaicMaxM);
    swap(ws_.Mosaic.MosaicMaxN, saved_.Mosaic.MosaicMaxN);
    swap(ws_.Mosaic.OverviewMap, saved_.Mosaic.OverviewMap);
    swap(ws_.Tile.CubeSPE, saved_.Tile.CubeSPE);
    swap(ws_.Tile.CubeSP1, saved_.Tile.CubeSP1);
    swap(ws_.Tile.CubeSP2, saved_.Tile.CubeSP2);
    swap(ws_.Tile.DerivativesPending, saved_.Tile.DerivativesPending);
    swap(ws_.Mosaic.WaveNo, saved_.Mosaic.WaveNo);
    swap(ws_.Mosaic.nWaveNo, saved_.Mosaic.nWaveNo);
    swap(ws_.Mosaic.WaveNoStep, saved_.Mosaic.WaveNoStep);
    swap(ws_.Tile.NoiseData, saved_.Tile.NoiseData);
    swap(ws_.Tile.NoiseFileName, saved_.Tile.NoiseFileName);
    swap(ws_.Tile.NoiseAvailable, saved_.Tile.NoiseAvailable);
  }
  Workspace& ws_;
  Workspace saved_;
};

}  // namespace

std::string SingleSpectrumCsv(const Workspace& ws) {
  const bool second = ws.User.Settings.Include2ndDerivative;
  const int bands = ws.Mosaic.nWaveNo;
  if (ws.Mosaic.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the tile has " + std::to_string(bands) + " bands but only " +
                     std::to_string(ws.Mosaic.WaveNo.size()) + " wavenumbers are loaded");
  CheckPixel(ws, ws.Tile.CubeSPE, "the spectra", bands);
  CheckPixel(ws, ws.Tile.CubeSP1, "the first derivative", bands);
  if (second) CheckPixel(ws, ws.Tile.CubeSP2, "the second derivative", bands);
  const std::string sep(1, CsvSeparator(ws.User.Format.DecimalSeparator));
  TextWriter w;
  w.Line("WaveNumber" + sep + "Raw spectrum" + sep + "1st derivative" +
         (second ? sep + "2nd derivative" : ""));
  for (int b = 0; b < bands; ++b) {
    std::string line = FormatScientific23(ws.Mosaic.WaveNo[static_cast<std::size_t>(b)]) + sep +
                       FormatScientific23(ws.Tile.CubeSPE.At(b, ws.Tile.TileI, ws.Tile.TileJ)) +
                       sep +
                       FormatScientific23(ws.Tile.CubeSP1.At(b, ws.Tile.TileI, ws.Tile.TileJ));
    if (second)
      line += sep + FormatScientific23(ws.Tile.CubeSP2.At(b, ws.Tile.TileI, ws.Tile.TileJ));
    w.Line(line);
  }
  return w.Text();
}

void ExportSpectrumToCSVClick(Workspace& ws, Host& host) {
  if (ws.Mosaic.FPAtiles.empty() || ws.Mosaic.MosaicMaxM == 0) return;
  FileDialog d;
  d.Filter = "Export spectrum to text file (*.csv)|*.csv";
  d.FileName = StemOf(ws.Mosaic.FPAtiles.at(ws.Mosaic.nFPAtile).FPAfileName) + "[" +
               std::to_string(ws.Tile.TileI) + "," + std::to_string(ws.Tile.TileJ) + "]" + ".csv";
  auto chosen = host.SaveFile(d);
  if (!chosen) return;
  std::string path = *chosen;
  if (ExtensionOf(path).empty()) path += ".csv";
  EnsureDerivatives(ws);
  WriteFileAtomic(path, SingleSpectrumCsv(ws));
}

std::string TileCsv(const Workspace& ws, TileExtent measured) {
  const int bands = ws.Mosaic.nWaveNo;
  const int f = ws.Tile.CubeSPE.Edge();
  const std::string tile = ws.Mosaic.FPAtiles.empty()
                               ? std::string("the tile in memory")
                               : "'" +
                                     ws.Mosaic
                                         .FPAtiles[std::min<std::size_t>(
                                             ws.Mosaic.nFPAtile, ws.Mosaic.FPAtiles.size() - 1)]
                                         .FPAfileName +
                                     "'";
  if (f == 0 || f != ws.Mosaic.FPAsize || ws.Tile.CubeSPE.Bands() < bands || bands <= 0 ||
      ws.Mosaic.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError(tile + " cannot be exported: it holds " +
                     std::to_string(ws.Tile.CubeSPE.Bands()) + " bands of " + std::to_string(f) +
                     " x " + std::to_string(f) + " pixels, " + std::to_string(bands) +
                     " bands of " + std::to_string(ws.Mosaic.FPAsize) + " x " +
                     std::to_string(ws.Mosaic.FPAsize) + " are needed");
  const int mi = std::min(measured.I, f), mj = std::min(measured.J, f);
  if (mi <= 0 || mj <= 0)
    throw RangeError(tile +
                     " cannot be exported: the machine data file says it holds no "
                     "measured pixel");
  const char sep = CsvSeparator(ws.User.Format.DecimalSeparator);
  const char dec = ws.User.Format.DecimalSeparator;
  std::string out;
  out.reserve(static_cast<std::size_t>(mi) * mj * (static_cast<std::size_t>(bands) * 12 + 12));
  out += "Wavenumber:";
  for (int b = 0; b < bands; ++b) {
    out += sep;
    out += FormatGeneral(ws.Mosaic.WaveNo[static_cast<std::size_t>(b)], dec);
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
      const float* px = ws.Tile.CubeSPE.Data() + static_cast<std::size_t>(i) * f + j;
      for (int b = 0; b < bands; ++b) {
        out += sep;
        out += FormatGeneral(px[static_cast<std::size_t>(b) * f * f], dec);
      }
      out += "\r\n";
    }
  return out;
}

std::string ExportTileToCsv(Workspace& ws, Host& host, const std::string& speFile) {
  BusyScope busy(host);
  MosaicSnapshot snapshot(ws);
  // Keys the tile's machine data file leaves out keep the loaded mosaic's values;
  // the export needs no noise record, so none is read.
  snapshot.KeepMachineDataForLoad();
  // Machine data missing beside the tile: the error comes before any file is written.
  LoadMachineData(ws, FolderOf(speFile) + kMachineDataFileName);
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = ws.Mosaic.FPAsize;
  TileType tile;
  tile.FPAfileName = speFile;
  ws.Mosaic.FPAtiles = {tile};
  LoadTilesFromFile(ws, host);
  // The measured part of an image cut into tiles depends on the tile's place, which
  // only its name tells; a file named otherwise is taken as the image's first tile.
  TileType placed = tile;
  try {
    const TileNumbers n = ParseTileNumbers(speFile, ws.Mosaic.MaxNtiles);
    placed.mTile = static_cast<std::uint16_t>(std::max(n.m, 0));
    placed.nTile = static_cast<std::uint16_t>(std::max(n.nUnflipped, 0));
  } catch (const Error&) {
  }
  const std::string text = TileCsv(ws, MeasuredExtentOf(ws, placed));
  const std::string csv = ChangeExtension(speFile, "csv");
  WriteFileAtomic(csv, text);
  return csv;
}

void ChooseAndExportTileToCsv(Workspace& ws, Host& host) {
  FileDialog d;
  d.Filter = "Converted FT-IR image file (*.spe)|*.spe|Any file (*.*)|*.*";
  d.FilterIndex = 1;
  d.MultiSelect = false;
  auto files = host.OpenFiles(d);
  if (files.empty()) return;
  ExportTileToCsv(ws, host, files.front());
}

}  // namespace pelora
