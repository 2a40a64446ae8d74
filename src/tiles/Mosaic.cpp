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
  if (tile.iZero + ws.Mosaic.FPAsize > ws.Mosaic.OverviewMap.SizeX() ||
      tile.jZero + ws.Mosaic.FPAsize > ws.Mosaic.OverviewMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName,
                                 "the tile at [" + std::to_string(tile.iZero) + "][" +
                                     std::to_string(tile.jZero) + "] lies outside the map of " +
                                     std::to_string(ws.Mosaic.OverviewMap.SizeX()) + " x " +
                                     std::to_string(ws.Mosaic.OverviewMap.SizeY())));
}

// Stores one band record (FPAsize^2 values, [i][j] with j fastest) of a tile in the overview.
void StoreInOverview(Workspace& ws, const TileType& tile, const float* band) {
  CheckTileInMap(ws, tile);
  const int f = ws.Mosaic.FPAsize;
  for (int i = 0; i < f; ++i) {
    float* column =
        ws.Mosaic.OverviewMap.Data() + ws.Mosaic.OverviewMap.Index(tile.iZero + i, tile.jZero);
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
  const float lo = ws.User.Settings.HeatMapBoundaryMinScore;
  const float hi = ws.User.Settings.HeatMapBoundaryMaxScore;
  if (v > hi) return hi;
  if (!(v >= lo)) return lo;  // below the lower bound or not a number
  return v;
}

bool LoadConvertedMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files,
                         MosaicLoadNeeds needs) {
  if (files.empty()) return false;
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");
  ws.Mosaic.MachineDataFile = FolderOf(files.front()) + kMachineDataFileName;
  if (!FileExists(ws.Mosaic.MachineDataFile))
    throw IoError(
        "You must add a file with the name \"MachineTypeData.ini\" which contains the machine "
        "info");
  host.SetBusy(true);
  LoadCM(ws, host, files, needs);
  return true;
}

void LoadCM(Workspace& ws, Host& host, const std::vector<std::string>& files,
            MosaicLoadNeeds needs) {
  LongOperation op(ws.User.Format, ws.Process, host, "Loading machine data");
  ws.Mosaic.nTilesToLoad =
      ToU16(static_cast<long>(files.size()), ws.Mosaic.MachineDataFile, "the number of tiles");
  op.ProgressMax(ws.Mosaic.nTilesToLoad);
  ws.Mosaic.OverviewMap.Clear();
  ws.Mosaic.FPAtiles.clear();
  ws.Mosaic.mTileMax = ws.Mosaic.nTileMax = 0;
  ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 9999;
  ws.Mosaic.nFPAtile = 0;
  host.ProcessEvents();

  LoadMachineData(ws, ws.Mosaic.MachineDataFile);
  // Before any tile is read: machine data of other tiles, or an FPA size that cuts the
  // records wrongly, would describe every pixel wrongly without a word.
  for (const auto& f : files) CheckTileFitsMachineData(ws, f);

  for (std::size_t p = 0; p < files.size(); ++p) {
    const auto t = ParseTileNumbers(files[p], ws.Mosaic.MaxNtiles);
    TileType tile;
    tile.FPAfileName = files[p];
    tile.mTile = ToU16(t.m, files[p], "the first tile number");
    tile.nTile = ToU16(t.n, files[p], "the second tile number");
    if (FPAsizeValid(ws.Mosaic)) CheckTileInMeasuredPixels(ws, tile);
    ws.Mosaic.FPAtiles.push_back(tile);
    ws.Mosaic.mTileMin = std::min(ws.Mosaic.mTileMin, t.m);
    ws.Mosaic.mTileMax = std::max(ws.Mosaic.mTileMax, t.m);
    ws.Mosaic.nTileMin = std::min(ws.Mosaic.nTileMin, t.nUnflipped);
    ws.Mosaic.nTileMax = std::max(ws.Mosaic.nTileMax, t.nUnflipped);
    ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(p);
  }
  PlaceTiles(ws);

  op.State("Loading tiles from files");
  host.ProcessEvents();
  LoadTilesFromFile(ws, host, needs);

  ws.View.SingleSpecShown = false;
  ws.Analysis.ProbMap.Clear();
  ws.Analysis.ProbMapLoaded = false;
  op.Finish();
  ws.Tile.NoiseAvailable = false;
  RecomputeExtents(ws);
}

void PlaceTiles(Workspace& ws) {
  if (ws.Mosaic.FPAtiles.empty()) {
    ws.Mosaic.TileSpan = ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 0;
    return;
  }
  const int f = ws.Mosaic.FPAsize;
  for (auto& t : ws.Mosaic.FPAtiles) {
    t.iZero = ToU16(static_cast<long>(t.mTile - ws.Mosaic.mTileMin) * f, t.FPAfileName,
                    "the map column of the tile");
    t.jZero = ToU16(static_cast<long>(t.nTile - ws.Mosaic.nTileMin) * f, t.FPAfileName,
                    "the map row of the tile");
  }
  ws.Mosaic.TileSpan =
      std::max(ws.Mosaic.mTileMax - ws.Mosaic.mTileMin, ws.Mosaic.nTileMax - ws.Mosaic.nTileMin) +
      1;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = ws.Mosaic.TileSpan * f;
}

void LoadTilesFromFile(Workspace& ws, Host& host, MosaicLoadNeeds needs) {
  ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
  const int count = static_cast<int>(ws.Mosaic.FPAtiles.size());
  const bool keepLast = needs == MosaicLoadNeeds::LastTile;
  host.SetProgressMax(count - 1);
  std::vector<float> band;
  for (int idx = 0; idx < count; ++idx) {
    host.SetProgress(idx);
    host.ProcessEvents();
    if (ws.Process.AbortProcess) return;
    const auto& tile = ws.Mosaic.FPAtiles[static_cast<std::size_t>(idx)];
    if (idx + 1 < count || !keepLast) {
      // A tile that only feeds the overview: one record of it is enough.
      const int bands = StoreBandOfTile(ws, host, tile, kOverviewBand, true, band);
      if (idx + 1 < count) continue;
      // The mosaic's wavenumbers are the last tile's, as a whole load would leave them.
      ws.Tile.CubeSPE.Clear();
      ws.Tile.CubeSP1.Clear();
      ws.Tile.CubeSP2.Clear();
      ws.Tile.DerivativesPending = false;
      ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(count);
      ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(bands);
      ws.Mosaic.OverviewBand = OverviewBandOf(bands);
      // Without its .wno the band read above has said so already.
      if (FileExists(ChangeExtension(tile.FPAfileName, "wno")))
        ReadTileWaveNumbers(ws, host, tile.FPAfileName, bands);
      continue;
    }
    LoadConvertedTile(ws, host, tile.FPAfileName);
    StoreInOverview(ws, tile, ws.Tile.CubeSPE.Band(OverviewBandOf(ws.Tile.CubeSPE.Bands())));
  }
  if (count > 0 && keepLast) {
    // Only the spectrum view needs the last tile's derivatives, and an analysis computes
    // every tile's own: they wait for the first caller that asks, with the checks now.
    CheckDerivativeInputs(ws);
    ws.Tile.DerivativesPending = true;
    ws.Mosaic.OverviewBand = OverviewBandOf(ws.Tile.CubeSPE.Bands());
  }
  ws.Mosaic.WaveNoStep = ws.Mosaic.WaveNo.size() >= 2
                             ? static_cast<double>(ws.Mosaic.WaveNo[1]) - ws.Mosaic.WaveNo[0]
                             : 0.0;
  host.SetProgress(0);
}

void RecomputeExtents(Workspace& ws) {
  ws.Mosaic.mTileMax = ws.Mosaic.nTileMax = 0;
  ws.Mosaic.mTileMin = ws.Mosaic.nTileMin = 9999;
  for (const auto& t : ws.Mosaic.FPAtiles) {
    ws.Mosaic.mTileMin = std::min<std::int32_t>(ws.Mosaic.mTileMin, t.mTile);
    ws.Mosaic.mTileMax = std::max<std::int32_t>(ws.Mosaic.mTileMax, t.mTile);
    ws.Mosaic.nTileMin = std::min<std::int32_t>(ws.Mosaic.nTileMin, t.nTile);
    ws.Mosaic.nTileMax = std::max<std::int32_t>(ws.Mosaic.nTileMax, t.nTile);
  }
  if (ws.Mosaic.FPAtiles.empty()) {
    ws.Mosaic.mTileMaxRel = ws.Mosaic.nTileMaxRel = 0;
    ws.Mosaic.MaxNtiles = 0;
    ws.Mosaic.ActiveTiles.Clear();
    ComputeActiveBox(ws);
    return;
  }
  ws.Mosaic.mTileMaxRel = static_cast<std::uint16_t>(ws.Mosaic.mTileMax - ws.Mosaic.mTileMin);
  ws.Mosaic.nTileMaxRel = static_cast<std::uint16_t>(ws.Mosaic.nTileMax - ws.Mosaic.nTileMin);
  ws.Mosaic.MaxNtiles = static_cast<std::uint16_t>(ws.Mosaic.nTileMax);
  ws.Mosaic.ActiveTiles.Resize(ws.Mosaic.mTileMaxRel + 1, ws.Mosaic.nTileMaxRel + 1, 1);
  ComputeActiveBox(ws);
}

void ComputeActiveBox(Workspace& ws) {
  int mMin = -1, mMax = -1, nMin = -1, nMax = -1;
  for (int m = 0; m < ws.Mosaic.ActiveTiles.SizeX(); ++m)
    for (int n = 0; n < ws.Mosaic.ActiveTiles.SizeY(); ++n) {
      if (ws.Mosaic.ActiveTiles.At(m, n) != 1) continue;
      if (mMin < 0 || m < mMin) mMin = m;
      if (m > mMax) mMax = m;
      if (nMin < 0 || n < nMin) nMin = n;
      if (n > nMax) nMax = n;
    }
  if (mMin < 0) mMin = mMax = nMin = nMax = 0;
  ws.Mosaic.ActiveMmin = static_cast<std::uint16_t>(mMin);
  ws.Mosaic.ActiveMmax = static_cast<std::uint16_t>(mMax);
  ws.Mosaic.ActiveNmin = static_cast<std::uint16_t>(nMin);
  ws.Mosaic.ActiveNmax = static_cast<std::uint16_t>(nMax);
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
  ws.Process.AbortProcess = false;
  ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
  host.SetProgressMax(static_cast<int>(ws.Mosaic.FPAtiles.size()));
  std::vector<float> band;
  for (std::size_t idx = 0; idx < ws.Mosaic.FPAtiles.size(); ++idx) {
    host.SetProgress(static_cast<int>(idx));
    host.ProcessEvents();
    if (ws.Process.AbortProcess) return;
    StoreBandOfTile(ws, host, ws.Mosaic.FPAtiles[idx], k, false, band);
  }
  ws.Mosaic.OverviewBand = k;
}

bool FindTheTile(Workspace& ws, Host& host) {
  const int f = ws.Mosaic.FPAsize;
  const std::int32_t shownI = ws.Tile.TileI, shownJ = ws.Tile.TileJ;
  if (ws.Mosaic.nFPAtile < ws.Mosaic.FPAtiles.size()) {
    const auto& cur = ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile];
    ws.Tile.TileI = ws.View.MapX - cur.iZero;
    ws.Tile.TileJ = ws.View.MapY - cur.jZero;
    if (ws.Tile.TileI >= 0 && ws.Tile.TileI < f && ws.Tile.TileJ >= 0 && ws.Tile.TileJ < f) {
      EnsureDerivatives(ws);
      ws.Mosaic.TileNotFound = false;
      return true;
    }
  }
  if (f <= 0) throw RangeError("no mosaic is loaded (FPA size 0)");
  ws.Tile.TileI = ws.View.MapX % f;
  ws.Tile.TileJ = ws.View.MapY % f;
  const int wantM = ws.View.MapX / f;
  const int wantN = ws.View.MapY / f;
  std::size_t found = ws.Mosaic.FPAtiles.size();
  for (std::size_t idx = 0; idx < ws.Mosaic.FPAtiles.size(); ++idx) {
    const auto& t = ws.Mosaic.FPAtiles[idx];
    if (t.mTile - ws.Mosaic.mTileMin == wantM && t.nTile - ws.Mosaic.nTileMin == wantN) {
      found = idx;
      break;
    }
  }
  if (ws.View.MapX < 0 || ws.View.MapY < 0 || found == ws.Mosaic.FPAtiles.size()) {
    ws.Tile.TileI = shownI;
    ws.Tile.TileJ = shownJ;
    host.Message("The tile is not in the list of tile-files loaded");
    ws.Mosaic.TileNotFound = true;
    return false;
  }
  ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(found);
  LoadConvertedTile(ws, host, ws.Mosaic.FPAtiles[found].FPAfileName);
  LoadTileDerivatives(ws);
  ws.Mosaic.TileNotFound = false;
  return true;
}

void SelectPixelInMemory(Workspace& ws) {
  if (ws.Mosaic.nFPAtile >= ws.Mosaic.FPAtiles.size()) return;
  ws.View.MapX = ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile].iZero + ws.Tile.TileI;
  ws.View.MapY = ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile].jZero + ws.Tile.TileJ;
}

bool ReadTileDerivativeFiles(Workspace& ws) {
  const std::string& spe = ws.Mosaic.FPAtiles.at(ws.Mosaic.nFPAtile).FPAfileName;
  ws.Tile.Sp1FileName = ChangeExtension(spe, "sp1");
  ws.Tile.Sp2FileName = ChangeExtension(spe, "sp2");
  ws.Tile.DerivFilesFound =
      FileExists(ws.Tile.Sp1FileName) &&
      (!ws.User.Settings.Include2ndDerivative || FileExists(ws.Tile.Sp2FileName));
  if (ws.Tile.DerivFilesFound) ReadSP1andSP2(ws);
  return ws.Tile.DerivFilesFound;
}

void LoadTileDerivatives(Workspace& ws) {
  if (!ReadTileDerivativeFiles(ws)) ComputeDerivatives(ws);
}

}  // namespace pelora
