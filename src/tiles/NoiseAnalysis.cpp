// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/NoiseAnalysis.h"

#include <algorithm>
#include <cmath>

#include "core/BinaryIO.h"
#include "core/LongOperation.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"

namespace pelora {

NoiseWindow ComputeNoiseWindow(const std::vector<float>& waveNo,
                               const std::array<float, 2>& bounds) {
  const int count = static_cast<int>(waveNo.size());
  int s = 1;
  while (s < count && waveNo[s] < bounds[0]) ++s;
  // A grid that ends inside the window takes the window up to its last band.
  int e = 1;
  while (e < count && !(waveNo[e] > bounds[1])) ++e;
  NoiseWindow w;
  w.s = s;
  w.n = e - s;
  if (s >= count || w.n < 3)
    throw RangeError("the noise window " + std::to_string(bounds[0]) + " to " +
                     std::to_string(bounds[1]) + " cm-1 holds " + std::to_string(std::max(w.n, 0)) +
                     " bands of the wavenumbers; the noise analysis needs at least three");
  w.X.assign(waveNo.begin() + s, waveNo.begin() + e);
  double sum = 0;
  for (float x : w.X) sum += x;
  w.MeanX = static_cast<float>(sum / w.n);
  for (float x : w.X)
    w.Sxx += (static_cast<double>(x) - w.MeanX) * (static_cast<double>(x) - w.MeanX);
  return w;
}

namespace {

void CheckFpa128(const MosaicState& mosaic) {
  if (mosaic.FPAsize != NoiseRecord::kEdge)
    throw RangeError(
        "the noise analysis is defined for FPA size 128 only; this mosaic has FPA size " +
        std::to_string(mosaic.FPAsize));
}

}  // namespace

NoiseRecord NoisePlanes(const AnalysisSettings& settings, const MosaicState& mosaic,
                        const LoadedTile& tile, const NoiseWindow& window) {
  CheckFpa128(mosaic);
  constexpr int F = NoiseRecord::kEdge;
  constexpr std::size_t P = NoiseRecord::kPlane;
  NoiseRecord rec;
  rec.planes.assign(6 * P, 0.f);
  const SpectralCube* cubes[3] = {&tile.CubeSPE, &tile.CubeSP1, &tile.CubeSP2};
  const int orders = settings.Include2ndDerivative ? 3 : 2;
  for (int d = 0; d < orders; ++d) {
    const SpectralCube& c = *cubes[d];
    if (c.Edge() != F || c.Bands() < window.s + window.n)
      throw RangeError("the cube of order " + std::to_string(d) + " holds " +
                       std::to_string(c.Bands()) + " bands of edge " + std::to_string(c.Edge()) +
                       "; the noise window needs bands up to " +
                       std::to_string(window.s + window.n - 1) + " of edge 128");
  }
  const double denominator = window.n - 2;
  for (int d = 0; d < orders; ++d) {
    const SpectralCube& c = *cubes[d];
    float* plane = rec.planes.data() + d * P;
    // The first pixel whose residual is not a sound number; thrown after the loop,
    // since an exception must not leave a parallel region.
    int badPixel = static_cast<int>(P);
    double badResidual = 0;
#pragma omp parallel for schedule(static)
    for (int p = 0; p < static_cast<int>(P); ++p) {
      double sum = 0;
      for (int t = 0; t < window.n; ++t) sum += c.Band(window.s + t)[p];
      const float meanY = static_cast<float>(sum / window.n);
      double syy = 0, sxy = 0;
      for (int t = 0; t < window.n; ++t) {
        const double dy = static_cast<double>(c.Band(window.s + t)[p]) - meanY;
        syy += dy * dy;
        sxy += dy * (static_cast<double>(window.X[t]) - window.MeanX);
      }
      double residual = window.Sxx != 0 ? syy - sxy * sxy / window.Sxx : syy;
      // A straight line leaves a residual of rounding size, of either sign; that is a
      // noise of 0. Anything further below 0, or not finite, is bad data.
      if (residual < 0 && residual >= -1e-9 * syy) residual = 0;
      if (!(residual >= 0) || !std::isfinite(residual)) {
#pragma omp critical(pelora_noise_bad_pixel)
        if (p < badPixel) badPixel = p, badResidual = residual;
        continue;
      }
      plane[p] = static_cast<float>(std::sqrt(residual / denominator));
    }
    if (badPixel < static_cast<int>(P)) {
      const std::string name = mosaic.nFPAtile < mosaic.FPAtiles.size()
                                   ? "'" + mosaic.FPAtiles[mosaic.nFPAtile].FPAfileName + "'"
                                   : "the tile in memory";
      const char* orderName[] = {"spectrum", "first derivative", "second derivative"};
      throw RangeError(name + ": the noise of the " + orderName[d] + " at pixel [" +
                       std::to_string(badPixel / F) + "," + std::to_string(badPixel % F) +
                       "] has no square root: the straight-line residual is " +
                       FormatGeneral(badResidual, '.') + " (values not finite?)");
    }
  }
  // The maxima: the CO2 band is left out whatever ExcludeCO2 says.
  const auto& s = settings;
  const int bands = tile.CubeSPE.Bands();
  for (int b = 0; b < bands && b < static_cast<int>(mosaic.WaveNo.size()); ++b) {
    const float nu = mosaic.WaveNo[b];
    if (nu < s.MaxSignalRange[0] || nu > s.MaxSignalRange[1]) continue;
    if (nu >= s.CO2boundaries[0] && nu <= s.CO2boundaries[1]) continue;
    for (int d = 0; d < orders; ++d) {
      const SpectralCube& c = *cubes[d];
      if (b >= c.Bands()) continue;
      const float* band = c.Band(b);
      float* plane = rec.planes.data() + (3 + d) * P;
      for (std::size_t p = 0; p < P; ++p) plane[p] = std::max(plane[p], band[p]);
    }
  }
  (void)F;
  return rec;
}

bool CreateNoiseAnalysisClick(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                              ProcessControl& process, Host& host) {
  if (mosaic.FPAtiles.empty()) return true;
  CheckFpa128(mosaic);
  const AnalysisSettings& settings = user.Settings;
  const std::size_t tiles = mosaic.FPAtiles.size();
  LongOperation op(user.Format, process, host, "Noise analysis");
  op.ProgressMax(static_cast<int>(tiles));
  // Until every tile has its file, no tile load may look for one.
  tile.NoiseAvailable = false;
  NoiseWindow window;
  for (std::size_t h = 0; h < tiles; ++h) {
    op.State("Noise analysis of tile " + std::to_string(h + 1) + " of " + std::to_string(tiles));
    if (op.Step(static_cast<int>(h))) {
      host.SetState("Noise analysis aborted after " + std::to_string(h) + " of " +
                    std::to_string(tiles) + " tiles; run it again to have it for the map");
      return false;
    }
    const std::string file = mosaic.FPAtiles[h].FPAfileName;
    LoadConvertedTile(mosaic, tile, host, file);
    mosaic.nFPAtile = static_cast<std::uint32_t>(h);
    LoadTileDerivatives(settings, mosaic, tile);
    if (h == 0) window = ComputeNoiseWindow(mosaic.WaveNo, settings.NoiseBoundaries);
    WriteNoiseFile(ChangeExtension(file, "noi"), NoisePlanes(settings, mosaic, tile, window));
  }
  op.Step(static_cast<int>(tiles));
  tile.NoiseAvailable = true;
  op.Finish();
  return true;
}

namespace {

float SignalToNoise(const NoiseRecord& rec, int i, int j) {
  const float noise = rec.At(1, i, j);
  const float peak = rec.At(4, i, j);
  return noise > 0 && peak > 0 ? std::sqrt(peak / noise) : 0.f;
}

}  // namespace

NoiseMapData CollectNoiseMap(const MosaicState& mosaic, const LoadedTile& tile, Host& host) {
  NoiseMapData data;
  if (mosaic.MosaicMaxM == 0) return data;
  NoiseRecord rec;
  constexpr int F = NoiseRecord::kEdge;
  for (const TileType& entry : mosaic.FPAtiles) {
    const std::string noi = ChangeExtension(entry.FPAfileName, "noi");
    if (!tile.NoiseAvailable || !FileExists(noi)) {
      host.Message("Please first create the noise analysis");
      data.Complete = false;
      return data;
    }
    ReadNoiseFile(noi, rec);
    for (int i = 0; i < F; ++i)
      for (int j = 0; j < F; ++j)
        data.Points.push_back({(entry.iZero + i) * mosaic.FPAresolution,
                               (entry.jZero + j) * mosaic.FPAresolution, SignalToNoise(rec, i, j)});
  }
  return data;
}

Map2D<float> SignalToNoiseMap(const MosaicState& mosaic) {
  CheckFpa128(mosaic);
  Map2D<float> map(mosaic.MosaicMaxM, mosaic.MosaicMaxN, 0.f);
  NoiseRecord rec;
  constexpr int F = NoiseRecord::kEdge;
  for (const TileType& tile : mosaic.FPAtiles) {
    ReadNoiseFile(ChangeExtension(tile.FPAfileName, "noi"), rec);
    for (int i = 0; i < F; ++i)
      for (int j = 0; j < F; ++j) map.At(tile.iZero + i, tile.jZero + j) = SignalToNoise(rec, i, j);
  }
  return map;
}

}  // namespace pelora
