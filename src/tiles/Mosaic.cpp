#include "tiles/Mosaic.h"

#include <algorithm>
#include <cmath>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Paths.h"
#include "tiles/Derivatives.h"
#include "tiles/MachineData.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace pelora {

namespace {

// Band k of a tile when it has one; a tile of fewer bands gives its last band, so a
// short mosaic still gets an overview instead of ending the load.
int OverviewBandOf(int bands) {
  return std::min(kOverviewBand, bands - 1);
}

void CheckTileInMap(const Workspace& ws, const TileType& tile) {
  if (tile.iZero + ws.FPAsize > ws.OverviewMap.SizeX() ||
      tile.jZero + ws.FPAsize > ws.OverviewMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName,
                                 "the tile at [" + std::to_string(tile.iZero) + "][" +
                                     std::to_string(tile.jZero) + "] lies outside the map of " +
                                     std::to_string(ws.OverviewMap.SizeX()) + " x " +
                                     std::to_string(ws.OverviewMap.SizeY())));
}

// Stores one band record (FPAsize^2 values, [i][j] with j fastest) of a tile in the overview.
void StoreInOverview(Workspace& ws, const TileType& tile, const float* band) {
  CheckTileInMap(ws, tile);
  const int f = ws.FPAsize;
  for (int i = 0; i < f; ++i) {
    float* column = ws.OverviewMap.Data() + ws.OverviewMap.Index(tile.iZero + i, tile.jZero);
    const float* row = band + static_cast<std::size_t>(i) * f;
    for (int j = 0; j < f; ++j) column[j] = ClipToHeatMapBounds(ws, row[j]);
  }
}

// Only the wanted record of a tile, with the checks a whole load makes.
// Returns the number of bands the tile holds.
int StoreBandOfTile(Workspace& ws, Host& host, const TileType& tile, int band,
                    bool lastBandWhenShort, std::vector<float>& buffer) {
  int bands = CountBandRecords(ws, tile.FPAfileName);
  int k = lastBandWhenShort ? OverviewBandOf(bands) : band;
  ReadTileBand(ws, tile.FPAfileName, k, buffer);
  CheckTileCompanions(ws, host, tile.FPAfileName, bands);
  StoreInOverview(ws, tile, buffer.data());
  return bands;
}

std::uint16_t ToU16(long v, const std::string& file, const char* what) {
  if (v < 0 || v > 65535)
    throw RangeError(
        FileMessage(file, std::string(what) + " " + std::to_string(v) + " is outside 0 to 65535"));
  return static_cast<std::uint16_t>(v);
}

}  // namespace

float ClipToHeatMapBounds(const Workspace& ws, float v) {
  const float lo = ws.Settings.HeatMapBoundaryMinScore;
  const float hi = ws.Settings.HeatMapBoundaryMaxScore;
  if (v > hi) return hi;
  if (!(v >= lo)) return lo;  // below the lower bound or not a number
  return v;
}

bool LoadConvertedMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files,
                         MosaicLoadNeeds needs) {
  if (files.empty()) return false;
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");
  ws.MachineDataFile = FolderOf(files.front()) + kMachineDataFileName;
  if (!FileExists(ws.MachineDataFile))
    throw IoError(
        "You must add a file with the name \"MachineTypeData.ini\" which contains the machine "
        "info");
  host.SetBusy(true);
  LoadCM(ws, host, files, needs);
  return true;
}

void LoadCM(Workspace& ws, Host& host, const std::vector<std::string>& files,
            MosaicLoadNeeds needs) {
  LongOperation op(ws, host, "Loading machine data");
  ws.nTilesToLoad =
      ToU16(static_cast<long>(files.size()), ws.MachineDataFile, "the number of tiles");
  op.ProgressMax(ws.nTilesToLoad);
  ws.OverviewMap.Clear();
  ws.FPAtiles.clear();
  ws.mTileMax = ws.nTileMax = 0;
  ws.mTileMin = ws.nTileMin = 9999;
  ws.nFPAtile = 0;
  host.ProcessEvents();

  LoadMachineData(ws, ws.MachineDataFile);
  // Before any tile is read: machine data of other tiles, or an FPA size that cuts the
  // records wrongly, would describe every pixel wrongly without a word.
  for (const auto& f : files) CheckTileFitsMachineData(ws, f);

  for (std::size_t p = 0; p < files.size(); ++p) {
    const auto t = ParseTileNumbers(files[p], ws.MaxNtiles);
    TileType tile;
    tile.FPAfileName = files[p];
    tile.mTile = ToU16(t.m, files[p], "the first tile number");
    tile.nTile = ToU16(t.n, files[p], "the second tile number");
    if (FPAsizeValid(ws)) CheckTileInMeasuredPixels(ws, tile);
    ws.FPAtiles.push_back(tile);
    ws.mTileMin = std::min(ws.mTileMin, t.m);
    ws.mTileMax = std::max(ws.mTileMax, t.m);
    ws.nTileMin = std::min(ws.nTileMin, t.nUnflipped);
    ws.nTileMax = std::max(ws.nTileMax, t.nUnflipped);
    ws.nFPAtile = static_cast<std::uint32_t>(p);
  }
  PlaceTiles(ws);

  op.State("Loading tiles from files");
  host.ProcessEvents();
  LoadTilesFromFile(ws, host, needs);

  ws.SingleSpecShown = false;
  ws.ProbMap.Clear();
  ws.ProbMapLoaded = false;
  op.Finish();
  ws.NoiseAvailable = false;
  RecomputeExtents(ws);
}

void PlaceTiles(Workspace& ws) {
  if (ws.FPAtiles.empty()) {
    ws.TileSpan = ws.MosaicMaxM = ws.MosaicMaxN = 0;
    return;
  }
  const int f = ws.FPAsize;
  for (auto& t : ws.FPAtiles) {
    t.iZero = ToU16(static_cast<long>(t.mTile - ws.mTileMin) * f, t.FPAfileName,
                    "the map column of the tile");
    t.jZero = ToU16(static_cast<long>(t.nTile - ws.nTileMin) * f, t.FPAfileName,
                    "the map row of the tile");
  }
  ws.TileSpan = std::max(ws.mTileMax - ws.mTileMin, ws.nTileMax - ws.nTileMin) + 1;
  ws.MosaicMaxM = ws.MosaicMaxN = ws.TileSpan * f;
}

void LoadTilesFromFile(Workspace& ws, Host& host, MosaicLoadNeeds needs) {
  ws.OverviewMap.Resize(ws.MosaicMaxM, ws.MosaicMaxN);
  const int count = static_cast<int>(ws.FPAtiles.size());
  const bool keepLast = needs == MosaicLoadNeeds::LastTile;
  host.SetProgressMax(count - 1);
  std::vector<float> band;
  for (int idx = 0; idx < count; ++idx) {
    host.SetProgress(idx);
    host.ProcessEvents();
    if (ws.AbortProcess) return;
    const auto& tile = ws.FPAtiles[static_cast<std::size_t>(idx)];
    if (idx + 1 < count || !keepLast) {
      // A tile that only feeds the overview: one record of it is enough.
      const int bands = StoreBandOfTile(ws, host, tile, kOverviewBand, true, band);
      if (idx + 1 < count) continue;
      // The mosaic's wavenumbers are the last tile's, as a whole load would leave them.
      ws.CubeSPE.Clear();
      ws.CubeSP1.Clear();
      ws.CubeSP2.Clear();
      ws.DerivativesPending = false;
      ws.nFPAtile = static_cast<std::uint32_t>(count);
      ws.nWaveNo = static_cast<std::uint16_t>(bands);
      ws.OverviewBand = OverviewBandOf(bands);
      // Without its .wno the band read above has said so already.
      if (FileExists(ChangeExtension(tile.FPAfileName, "wno")))
        ReadTileWaveNumbers(ws, host, tile.FPAfileName, bands);
      continue;
    }
    LoadConvertedTile(ws, host, tile.FPAfileName);
    StoreInOverview(ws, tile, ws.CubeSPE.Band(OverviewBandOf(ws.CubeSPE.Bands())));
  }
  if (count > 0 && keepLast) {
    // Only the spectrum view needs the last tile's derivatives, and an analysis computes
    // every tile's own: they wait for the first caller that asks, with the checks now.
    CheckDerivativeInputs(ws);
    ws.DerivativesPending = true;
    ws.OverviewBand = OverviewBandOf(ws.CubeSPE.Bands());
  }
  ws.WaveNoStep = ws.WaveNo.size() >= 2 ? static_cast<double>(ws.WaveNo[1]) - ws.WaveNo[0] : 0.0;
  host.SetProgress(0);
}

void RecomputeExtents(Workspace& ws) {
  ws.mTileMax = ws.nTileMax = 0;
  ws.mTileMin = ws.nTileMin = 9999;
  for (const auto& t : ws.FPAtiles) {
    ws.mTileMin = std::min<std::int32_t>(ws.mTileMin, t.mTile);
    ws.mTileMax = std::max<std::int32_t>(ws.mTileMax, t.mTile);
    ws.nTileMin = std::min<std::int32_t>(ws.nTileMin, t.nTile);
    ws.nTileMax = std::max<std::int32_t>(ws.nTileMax, t.nTile);
  }
  if (ws.FPAtiles.empty()) {
    ws.mTileMaxRel = ws.nTileMaxRel = 0;
    ws.MaxNtiles = 0;
    ws.ActiveTiles.Clear();
    ComputeActiveBox(ws);
    return;
  }
  ws.mTileMaxRel = static_cast<std::uint16_t>(ws.mTileMax - ws.mTileMin);
  ws.nTileMaxRel = static_cast<std::uint16_t>(ws.nTileMax - ws.nTileMin);
  ws.MaxNtiles = static_cast<std::uint16_t>(ws.nTileMax);
  ws.ActiveTiles.Resize(ws.mTileMaxRel + 1, ws.nTileMaxRel + 1, 1);
  ComputeActiveBox(ws);
}

void ComputeActiveBox(Workspace& ws) {
  int mMin = -1, mMax = -1, nMin = -1, nMax = -1;
  for (int m = 0; m < ws.ActiveTiles.SizeX(); ++m)
    for (int n = 0; n < ws.ActiveTiles.SizeY(); ++n) {
      if (ws.ActiveTiles.At(m, n) != 1) continue;
      if (mMin < 0 || m < mMin) mMin = m;
      if (m > mMax) mMax = m;
      if (nMin < 0 || n < nMin) nMin = n;
      if (n > nMax) nMax = n;
    }
  if (mMin < 0) mMin = mMax = nMin = nMax = 0;
  ws.ActiveMmin = static_cast<std::uint16_t>(mMin);
  ws.ActiveMmax = static_cast<std::uint16_t>(mMax);
  ws.ActiveNmin = static_cast<std::uint16_t>(nMin);
  ws.ActiveNmax = static_cast<std::uint16_t>(nMax);
}

void ReloadAllTiles(Workspace& ws, Host& host, int k) {
  // Only band k of each tile is read: the tile in memory and its derivatives stay
  // as they are, so the selected pixel's spectrum still belongs to nFPAtile.
  struct Busy {
    Host& h;
    explicit Busy(Host& host) : h(host) { h.SetBusy(true); }
    ~Busy() {
      h.SetProgress(0);
      h.SetBusy(false);
    }
  } busy(host);
  ws.AbortProcess = false;
  ws.OverviewMap.Resize(ws.MosaicMaxM, ws.MosaicMaxN);
  host.SetProgressMax(static_cast<int>(ws.FPAtiles.size()));
  std::vector<float> band;
  for (std::size_t idx = 0; idx < ws.FPAtiles.size(); ++idx) {
    host.SetProgress(static_cast<int>(idx));
    host.ProcessEvents();
    if (ws.AbortProcess) return;
    StoreBandOfTile(ws, host, ws.FPAtiles[idx], k, false, band);
  }
  ws.OverviewBand = k;
}

bool FindTheTile(Workspace& ws, Host& host) {
  const int f = ws.FPAsize;
  const std::int32_t shownI = ws.TileI, shownJ = ws.TileJ;
  if (ws.nFPAtile < ws.FPAtiles.size()) {
    const auto& cur = ws.FPAtiles[ws.nFPAtile];
    ws.TileI = ws.MapX - cur.iZero;
    ws.TileJ = ws.MapY - cur.jZero;
    if (ws.TileI >= 0 && ws.TileI < f && ws.TileJ >= 0 && ws.TileJ < f) {
      EnsureDerivatives(ws);
      ws.TileNotFound = false;
      return true;
    }
  }
  if (f <= 0) throw RangeError("no mosaic is loaded (FPA size 0)");
  ws.TileI = ws.MapX % f;
  ws.TileJ = ws.MapY % f;
  const int wantM = ws.MapX / f;
  const int wantN = ws.MapY / f;
  std::size_t found = ws.FPAtiles.size();
  for (std::size_t idx = 0; idx < ws.FPAtiles.size(); ++idx) {
    const auto& t = ws.FPAtiles[idx];
    if (t.mTile - ws.mTileMin == wantM && t.nTile - ws.nTileMin == wantN) {
      found = idx;
      break;
    }
  }
  if (ws.MapX < 0 || ws.MapY < 0 || found == ws.FPAtiles.size()) {
    ws.TileI = shownI;
    ws.TileJ = shownJ;
    host.Message("The tile is not in the list of tile-files loaded");
    ws.TileNotFound = true;
    return false;
  }
  ws.nFPAtile = static_cast<std::uint32_t>(found);
  LoadConvertedTile(ws, host, ws.FPAtiles[found].FPAfileName);
  LoadTileDerivatives(ws);
  ws.TileNotFound = false;
  return true;
}

void SelectPixelInMemory(Workspace& ws) {
  if (ws.nFPAtile >= ws.FPAtiles.size()) return;
  ws.MapX = ws.FPAtiles[ws.nFPAtile].iZero + ws.TileI;
  ws.MapY = ws.FPAtiles[ws.nFPAtile].jZero + ws.TileJ;
}

bool ReadTileDerivativeFiles(Workspace& ws) {
  const std::string& spe = ws.FPAtiles.at(ws.nFPAtile).FPAfileName;
  ws.Sp1FileName = ChangeExtension(spe, "sp1");
  ws.Sp2FileName = ChangeExtension(spe, "sp2");
  ws.DerivFilesFound = FileExists(ws.Sp1FileName) &&
                       (!ws.Settings.Include2ndDerivative || FileExists(ws.Sp2FileName));
  if (ws.DerivFilesFound) ReadSP1andSP2(ws);
  return ws.DerivFilesFound;
}

void LoadTileDerivatives(Workspace& ws) {
  if (!ReadTileDerivativeFiles(ws)) ComputeDerivatives(ws);
}

}  // namespace pelora
