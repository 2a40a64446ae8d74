// SPDX-License-Identifier: GPL-3.0-or-later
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

void CheckTileInMap(const MosaicState& mosaic, const TileType& tile) {
  if (tile.iZero + mosaic.FPAsize > mosaic.OverviewMap.SizeX() ||
      tile.jZero + mosaic.FPAsize > mosaic.OverviewMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName,
                                 "the tile at [" + std::to_string(tile.iZero) + "][" +
                                     std::to_string(tile.jZero) + "] lies outside the map of " +
                                     std::to_string(mosaic.OverviewMap.SizeX()) + " x " +
                                     std::to_string(mosaic.OverviewMap.SizeY())));
}

// Stores one band record (FPAsize^2 values, [i][j] with j fastest) of a tile in the overview.
void StoreInOverview(const AnalysisSettings& settings, MosaicState& mosaic, const TileType& tile,
                     const float* band) {
  CheckTileInMap(mosaic, tile);
  const int f = mosaic.FPAsize;
  for (int i = 0; i < f; ++i) {
    float* column =
        mosaic.OverviewMap.Data() + mosaic.OverviewMap.Index(tile.iZero + i, tile.jZero);
    const float* row = band + static_cast<std::size_t>(i) * f;
    for (int j = 0; j < f; ++j) column[j] = ClipToHeatMapBounds(settings, row[j]);
  }
}

// Only the wanted record of a tile, with the checks a whole load makes.
// Returns the number of bands the tile holds.
int StoreBandOfTile(const AnalysisSettings& settings, MosaicState& mosaic, const LoadedTile& loaded,
                    Host& host, const TileType& tile, int band, bool lastBandWhenShort,
                    std::vector<float>& buffer) {
  int bands = CountBandRecords(mosaic, tile.FPAfileName);
  int k = lastBandWhenShort ? OverviewBandOf(bands) : band;
  ReadTileBand(mosaic, tile.FPAfileName, k, buffer);
  CheckTileCompanions(mosaic, loaded, host, tile.FPAfileName, bands);
  StoreInOverview(settings, mosaic, tile, buffer.data());
  return bands;
}

std::uint16_t ToU16(long v, const std::string& file, const char* what) {
  if (v < 0 || v > 65535)
    throw RangeError(
        FileMessage(file, std::string(what) + " " + std::to_string(v) + " is outside 0 to 65535"));
  return static_cast<std::uint16_t>(v);
}

}  // namespace

float ClipToHeatMapBounds(const AnalysisSettings& settings, float v) {
  const float lo = settings.HeatMapBoundaryMinScore;
  const float hi = settings.HeatMapBoundaryMaxScore;
  if (v > hi) return hi;
  if (!(v >= lo)) return lo;  // below the lower bound or not a number
  return v;
}

bool LoadConvertedMosaic(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                         AnalysisResults& analysis, ProcessControl& process, Host& host,
                         const std::vector<std::string>& files, MosaicLoadNeeds needs) {
  if (files.empty()) return false;
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");
  mosaic.MachineDataFile = FolderOf(files.front()) + kMachineDataFileName;
  if (!FileExists(mosaic.MachineDataFile))
    throw IoError(
        "You must add a file with the name \"MachineTypeData.ini\" which contains the machine "
        "info");
  host.SetBusy(true);
  LoadCM(user, mosaic, tile, analysis, process, host, files, needs);
  return true;
}

void LoadCM(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
            AnalysisResults& analysis, ProcessControl& process, Host& host,
            const std::vector<std::string>& files, MosaicLoadNeeds needs) {
  LongOperation op(user.Format, process, host, "Loading machine data");
  mosaic.nTilesToLoad =
      ToU16(static_cast<long>(files.size()), mosaic.MachineDataFile, "the number of tiles");
  op.ProgressMax(mosaic.nTilesToLoad);
  mosaic.OverviewMap.Clear();
  mosaic.FPAtiles.clear();
  mosaic.mTileMax = mosaic.nTileMax = 0;
  mosaic.mTileMin = mosaic.nTileMin = 9999;
  mosaic.nFPAtile = 0;
  host.ProcessEvents();

  LoadMachineData(mosaic, mosaic.MachineDataFile);
  // Before any tile is read: machine data of other tiles, or an FPA size that cuts the
  // records wrongly, would describe every pixel wrongly without a word.
  for (const auto& f : files) CheckTileFitsMachineData(mosaic, f);

  for (std::size_t p = 0; p < files.size(); ++p) {
    const auto t = ParseTileNumbers(files[p], mosaic.MaxNtiles);
    TileType entry;
    entry.FPAfileName = files[p];
    entry.mTile = ToU16(t.m, files[p], "the first tile number");
    entry.nTile = ToU16(t.n, files[p], "the second tile number");
    if (FPAsizeValid(mosaic)) CheckTileInMeasuredPixels(mosaic, entry);
    mosaic.FPAtiles.push_back(entry);
    mosaic.mTileMin = std::min(mosaic.mTileMin, t.m);
    mosaic.mTileMax = std::max(mosaic.mTileMax, t.m);
    mosaic.nTileMin = std::min(mosaic.nTileMin, t.nUnflipped);
    mosaic.nTileMax = std::max(mosaic.nTileMax, t.nUnflipped);
    mosaic.nFPAtile = static_cast<std::uint32_t>(p);
  }
  PlaceTiles(mosaic);

  op.State("Loading tiles from files");
  host.ProcessEvents();
  LoadTilesFromFile(user.Settings, mosaic, tile, process, host, needs);

  analysis.ProbMap.Clear();
  analysis.ProbMapLoaded = false;
  op.Finish();
  tile.NoiseAvailable = false;
  RecomputeExtents(mosaic);
}

void PlaceTiles(MosaicState& mosaic) {
  if (mosaic.FPAtiles.empty()) {
    mosaic.TileSpan = mosaic.MosaicMaxM = mosaic.MosaicMaxN = 0;
    return;
  }
  const int f = mosaic.FPAsize;
  for (auto& t : mosaic.FPAtiles) {
    t.iZero = ToU16(static_cast<long>(t.mTile - mosaic.mTileMin) * f, t.FPAfileName,
                    "the map column of the tile");
    t.jZero = ToU16(static_cast<long>(t.nTile - mosaic.nTileMin) * f, t.FPAfileName,
                    "the map row of the tile");
  }
  mosaic.TileSpan =
      std::max(mosaic.mTileMax - mosaic.mTileMin, mosaic.nTileMax - mosaic.nTileMin) + 1;
  mosaic.MosaicMaxM = mosaic.MosaicMaxN = mosaic.TileSpan * f;
}

void LoadTilesFromFile(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                       const ProcessControl& process, Host& host, MosaicLoadNeeds needs) {
  mosaic.OverviewMap.Resize(mosaic.MosaicMaxM, mosaic.MosaicMaxN);
  const int count = static_cast<int>(mosaic.FPAtiles.size());
  const bool keepLast = needs == MosaicLoadNeeds::LastTile;
  host.SetProgressMax(count - 1);
  std::vector<float> band;
  for (int idx = 0; idx < count; ++idx) {
    host.SetProgress(idx);
    host.ProcessEvents();
    if (process.AbortProcess) return;
    const auto& entry = mosaic.FPAtiles[static_cast<std::size_t>(idx)];
    if (idx + 1 < count || !keepLast) {
      // A tile that only feeds the overview: one record of it is enough.
      const int bands =
          StoreBandOfTile(settings, mosaic, tile, host, entry, kOverviewBand, true, band);
      if (idx + 1 < count) continue;
      // The mosaic's wavenumbers are the last tile's, as a whole load would leave them.
      tile.CubeSPE.Clear();
      tile.CubeSP1.Clear();
      tile.CubeSP2.Clear();
      tile.DerivativesPending = false;
      mosaic.nFPAtile = static_cast<std::uint32_t>(count);
      mosaic.nWaveNo = static_cast<std::uint16_t>(bands);
      mosaic.OverviewBand = OverviewBandOf(bands);
      // Without its .wno the band read above has said so already.
      if (FileExists(ChangeExtension(entry.FPAfileName, "wno")))
        ReadTileWaveNumbers(mosaic, host, entry.FPAfileName, bands);
      continue;
    }
    LoadConvertedTile(mosaic, tile, host, entry.FPAfileName);
    StoreInOverview(settings, mosaic, entry,
                    tile.CubeSPE.Band(OverviewBandOf(tile.CubeSPE.Bands())));
  }
  if (count > 0 && keepLast) {
    // Only the spectrum view needs the last tile's derivatives, and an analysis computes
    // every tile's own: they wait for the first caller that asks, with the checks now.
    CheckDerivativeInputs(settings, mosaic, tile);
    tile.DerivativesPending = true;
    mosaic.OverviewBand = OverviewBandOf(tile.CubeSPE.Bands());
  }
  mosaic.WaveNoStep =
      mosaic.WaveNo.size() >= 2 ? static_cast<double>(mosaic.WaveNo[1]) - mosaic.WaveNo[0] : 0.0;
  host.SetProgress(0);
}

void RecomputeExtents(MosaicState& mosaic) {
  mosaic.mTileMax = mosaic.nTileMax = 0;
  mosaic.mTileMin = mosaic.nTileMin = 9999;
  for (const auto& t : mosaic.FPAtiles) {
    mosaic.mTileMin = std::min<std::int32_t>(mosaic.mTileMin, t.mTile);
    mosaic.mTileMax = std::max<std::int32_t>(mosaic.mTileMax, t.mTile);
    mosaic.nTileMin = std::min<std::int32_t>(mosaic.nTileMin, t.nTile);
    mosaic.nTileMax = std::max<std::int32_t>(mosaic.nTileMax, t.nTile);
  }
  if (mosaic.FPAtiles.empty()) {
    mosaic.mTileMaxRel = mosaic.nTileMaxRel = 0;
    mosaic.MaxNtiles = 0;
    mosaic.ActiveTiles.Clear();
    ComputeActiveBox(mosaic);
    return;
  }
  mosaic.mTileMaxRel = static_cast<std::uint16_t>(mosaic.mTileMax - mosaic.mTileMin);
  mosaic.nTileMaxRel = static_cast<std::uint16_t>(mosaic.nTileMax - mosaic.nTileMin);
  mosaic.MaxNtiles = static_cast<std::uint16_t>(mosaic.nTileMax);
  mosaic.ActiveTiles.Resize(mosaic.mTileMaxRel + 1, mosaic.nTileMaxRel + 1, 1);
  ComputeActiveBox(mosaic);
}

void ComputeActiveBox(MosaicState& mosaic) {
  int mMin = -1, mMax = -1, nMin = -1, nMax = -1;
  for (int m = 0; m < mosaic.ActiveTiles.SizeX(); ++m)
    for (int n = 0; n < mosaic.ActiveTiles.SizeY(); ++n) {
      if (mosaic.ActiveTiles.At(m, n) != 1) continue;
      if (mMin < 0 || m < mMin) mMin = m;
      if (m > mMax) mMax = m;
      if (nMin < 0 || n < nMin) nMin = n;
      if (n > nMax) nMax = n;
    }
  if (mMin < 0) mMin = mMax = nMin = nMax = 0;
  mosaic.ActiveMmin = static_cast<std::uint16_t>(mMin);
  mosaic.ActiveMmax = static_cast<std::uint16_t>(mMax);
  mosaic.ActiveNmin = static_cast<std::uint16_t>(nMin);
  mosaic.ActiveNmax = static_cast<std::uint16_t>(nMax);
}

void ReloadAllTiles(const AnalysisSettings& settings, MosaicState& mosaic, const LoadedTile& tile,
                    ProcessControl& process, Host& host, int k) {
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
  process.AbortProcess = false;
  mosaic.OverviewMap.Resize(mosaic.MosaicMaxM, mosaic.MosaicMaxN);
  host.SetProgressMax(static_cast<int>(mosaic.FPAtiles.size()));
  std::vector<float> band;
  for (std::size_t idx = 0; idx < mosaic.FPAtiles.size(); ++idx) {
    host.SetProgress(static_cast<int>(idx));
    host.ProcessEvents();
    if (process.AbortProcess) return;
    StoreBandOfTile(settings, mosaic, tile, host, mosaic.FPAtiles[idx], k, false, band);
  }
  mosaic.OverviewBand = k;
}

bool FindTheTile(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile,
                 Host& host, int mapX, int mapY) {
  const int f = mosaic.FPAsize;
  const std::int32_t shownI = tile.TileI, shownJ = tile.TileJ;
  if (mosaic.nFPAtile < mosaic.FPAtiles.size()) {
    const auto& cur = mosaic.FPAtiles[mosaic.nFPAtile];
    tile.TileI = mapX - cur.iZero;
    tile.TileJ = mapY - cur.jZero;
    if (tile.TileI >= 0 && tile.TileI < f && tile.TileJ >= 0 && tile.TileJ < f) {
      EnsureDerivatives(settings, mosaic, tile);
      mosaic.TileNotFound = false;
      return true;
    }
  }
  if (f <= 0) throw RangeError("no mosaic is loaded (FPA size 0)");
  tile.TileI = mapX % f;
  tile.TileJ = mapY % f;
  const int wantM = mapX / f;
  const int wantN = mapY / f;
  std::size_t found = mosaic.FPAtiles.size();
  for (std::size_t idx = 0; idx < mosaic.FPAtiles.size(); ++idx) {
    const auto& t = mosaic.FPAtiles[idx];
    if (t.mTile - mosaic.mTileMin == wantM && t.nTile - mosaic.nTileMin == wantN) {
      found = idx;
      break;
    }
  }
  if (mapX < 0 || mapY < 0 || found == mosaic.FPAtiles.size()) {
    tile.TileI = shownI;
    tile.TileJ = shownJ;
    host.Message("The tile is not in the list of tile-files loaded");
    mosaic.TileNotFound = true;
    return false;
  }
  mosaic.nFPAtile = static_cast<std::uint32_t>(found);
  LoadConvertedTile(mosaic, tile, host, mosaic.FPAtiles[found].FPAfileName);
  LoadTileDerivatives(settings, mosaic, tile);
  mosaic.TileNotFound = false;
  return true;
}

std::optional<MapPosition> PixelInMemory(const MosaicState& mosaic, const LoadedTile& tile) {
  if (mosaic.nFPAtile >= mosaic.FPAtiles.size()) return std::nullopt;
  return MapPosition{mosaic.FPAtiles[mosaic.nFPAtile].iZero + tile.TileI,
                     mosaic.FPAtiles[mosaic.nFPAtile].jZero + tile.TileJ};
}

bool ReadTileDerivativeFiles(const AnalysisSettings& settings, MosaicState& mosaic,
                             LoadedTile& tile) {
  const std::string& spe = mosaic.FPAtiles.at(mosaic.nFPAtile).FPAfileName;
  tile.Sp1FileName = ChangeExtension(spe, "sp1");
  tile.Sp2FileName = ChangeExtension(spe, "sp2");
  tile.DerivFilesFound = FileExists(tile.Sp1FileName) &&
                         (!settings.Include2ndDerivative || FileExists(tile.Sp2FileName));
  if (tile.DerivFilesFound) ReadSP1andSP2(settings, mosaic, tile);
  return tile.DerivFilesFound;
}

void LoadTileDerivatives(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile) {
  if (!ReadTileDerivativeFiles(settings, mosaic, tile)) ComputeDerivatives(settings, mosaic, tile);
}

}  // namespace pelora
