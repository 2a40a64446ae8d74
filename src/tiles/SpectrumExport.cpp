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
  if (cube.Bands() < bands || ws.TileI < 0 || ws.TileJ < 0 || ws.TileI >= cube.Edge() ||
      ws.TileJ >= cube.Edge())
    throw RangeError(std::string("pixel [") + std::to_string(ws.TileI) + "," +
                     std::to_string(ws.TileJ) + "] of " + std::to_string(bands) +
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
    ws_.MachineType = saved_.MachineType;
    SetFPAsize(ws_, saved_.FPAsize);
    ws_.FPAresolution = saved_.FPAresolution;
    ws_.MaxNtiles = saved_.MaxNtiles;
    ws_.SpecFPArawMode = saved_.SpecFPArawMode;
    ws_.SpecFPAConvMode = saved_.SpecFPAConvMode;
  }

 private:
  void Swap() {
    using std::swap;
    swap(ws_.MachineType, saved_.MachineType);
    swap(ws_.FPAsize, saved_.FPAsize);
    swap(ws_.FPAis16, saved_.FPAis16);
    swap(ws_.FPAis32, saved_.FPAis32);
    swap(ws_.FPAis64, saved_.FPAis64);
    swap(ws_.FPAis128, saved_.FPAis128);
    swap(ws_.FPAresolution, saved_.FPAresolution);
    swap(ws_.MaxNtiles, saved_.MaxNtiles);
    swap(ws_.SpecFPArawMode, saved_.SpecFPArawMode);
    swap(ws_.SpecFPAConvMode, saved_.SpecFPAConvMode);
    swap(ws_.FPAtiles, saved_.FPAtiles);
    swap(ws_.MosaicMaxM, saved_.MosaicMaxM);
    swap(ws_.MosaicMaxN, saved_.MosaicMaxN);
    swap(ws_.OverviewMap, saved_.OverviewMap);
    swap(ws_.CubeSPE, saved_.CubeSPE);
    swap(ws_.CubeSP1, saved_.CubeSP1);
    swap(ws_.CubeSP2, saved_.CubeSP2);
    swap(ws_.DerivativesPending, saved_.DerivativesPending);
    swap(ws_.WaveNo, saved_.WaveNo);
    swap(ws_.nWaveNo, saved_.nWaveNo);
    swap(ws_.WaveNoStep, saved_.WaveNoStep);
    swap(ws_.NoiseData, saved_.NoiseData);
    swap(ws_.NoiseFileName, saved_.NoiseFileName);
    swap(ws_.NoiseAvailable, saved_.NoiseAvailable);
  }
  Workspace& ws_;
  Workspace saved_;
};

}  // namespace

std::string SingleSpectrumCsv(const Workspace& ws) {
  const bool second = ws.Settings.Include2ndDerivative;
  const int bands = ws.nWaveNo;
  if (ws.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError("the tile has " + std::to_string(bands) + " bands but only " +
                     std::to_string(ws.WaveNo.size()) + " wavenumbers are loaded");
  CheckPixel(ws, ws.CubeSPE, "the spectra", bands);
  CheckPixel(ws, ws.CubeSP1, "the first derivative", bands);
  if (second) CheckPixel(ws, ws.CubeSP2, "the second derivative", bands);
  const std::string sep(1, CsvSeparator(ws.Format.DecimalSeparator));
  TextWriter w;
  w.Line("WaveNumber" + sep + "Raw spectrum" + sep + "1st derivative" +
         (second ? sep + "2nd derivative" : ""));
  for (int b = 0; b < bands; ++b) {
    std::string line = FormatScientific23(ws.WaveNo[static_cast<std::size_t>(b)]) + sep +
                       FormatScientific23(ws.CubeSPE.At(b, ws.TileI, ws.TileJ)) + sep +
                       FormatScientific23(ws.CubeSP1.At(b, ws.TileI, ws.TileJ));
    if (second) line += sep + FormatScientific23(ws.CubeSP2.At(b, ws.TileI, ws.TileJ));
    w.Line(line);
  }
  return w.Text();
}

void ExportSpectrumToCSVClick(Workspace& ws, Host& host) {
  if (ws.FPAtiles.empty() || ws.MosaicMaxM == 0) return;
  FileDialog d;
  d.Filter = "Export spectrum to text file (*.csv)|*.csv";
  d.FileName = StemOf(ws.FPAtiles.at(ws.nFPAtile).FPAfileName) + "[" + std::to_string(ws.TileI) +
               "," + std::to_string(ws.TileJ) + "]" + ".csv";
  auto chosen = host.SaveFile(d);
  if (!chosen) return;
  std::string path = *chosen;
  if (ExtensionOf(path).empty()) path += ".csv";
  EnsureDerivatives(ws);
  WriteFileAtomic(path, SingleSpectrumCsv(ws));
}

std::string TileCsv(const Workspace& ws, TileExtent measured) {
  const int bands = ws.nWaveNo;
  const int f = ws.CubeSPE.Edge();
  const std::string tile =
      ws.FPAtiles.empty()
          ? std::string("the tile in memory")
          : "'" +
                ws.FPAtiles[std::min<std::size_t>(ws.nFPAtile, ws.FPAtiles.size() - 1)]
                    .FPAfileName +
                "'";
  if (f == 0 || f != ws.FPAsize || ws.CubeSPE.Bands() < bands || bands <= 0 ||
      ws.WaveNo.size() < static_cast<std::size_t>(bands))
    throw RangeError(tile + " cannot be exported: it holds " + std::to_string(ws.CubeSPE.Bands()) +
                     " bands of " + std::to_string(f) + " x " + std::to_string(f) + " pixels, " +
                     std::to_string(bands) + " bands of " + std::to_string(ws.FPAsize) + " x " +
                     std::to_string(ws.FPAsize) + " are needed");
  const int mi = std::min(measured.I, f), mj = std::min(measured.J, f);
  if (mi <= 0 || mj <= 0)
    throw RangeError(tile +
                     " cannot be exported: the machine data file says it holds no "
                     "measured pixel");
  const char sep = CsvSeparator(ws.Format.DecimalSeparator);
  const char dec = ws.Format.DecimalSeparator;
  std::string out;
  out.reserve(static_cast<std::size_t>(mi) * mj * (static_cast<std::size_t>(bands) * 12 + 12));
  out += "Wavenumber:";
  for (int b = 0; b < bands; ++b) {
    out += sep;
    out += FormatGeneral(ws.WaveNo[static_cast<std::size_t>(b)], dec);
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
      const float* px = ws.CubeSPE.Data() + static_cast<std::size_t>(i) * f + j;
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
  ws.MosaicMaxM = ws.MosaicMaxN = ws.FPAsize;
  TileType tile;
  tile.FPAfileName = speFile;
  ws.FPAtiles = {tile};
  LoadTilesFromFile(ws, host);
  // The measured part of an image cut into tiles depends on the tile's place, which
  // only its name tells; a file named otherwise is taken as the image's first tile.
  TileType placed = tile;
  try {
    const TileNumbers n = ParseTileNumbers(speFile, ws.MaxNtiles);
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
