// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MaxFitSpectra.h"

#include <cmath>

#include "core/BinaryIO.h"
#include "core/CsvText.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "particles/MaxFitMap.h"
#include "tiles/Mosaic.h"

namespace pelora {

std::pair<int, int> NoiseRange(const AnalysisSettings& settings, const MosaicState& mosaic) {
  const int bands = static_cast<int>(std::min<std::size_t>(mosaic.nWaveNo, mosaic.WaveNo.size()));
  int m = 1;
  while (m < bands && mosaic.WaveNo[static_cast<std::size_t>(m)] < settings.NoiseBoundaries[0]) ++m;
  int n = 1;
  while (n < bands && !(mosaic.WaveNo[static_cast<std::size_t>(n)] > settings.NoiseBoundaries[1]))
    ++n;
  return {std::min(m, bands), std::min(n, bands)};
}

double NoiseOfRange(const std::vector<float>& x, const std::vector<float>& y, int first, int end) {
  const int q = end - first;
  if (q < 3 || end > static_cast<int>(x.size()) || end > static_cast<int>(y.size())) return 0;
  double mx = 0, my = 0;
  for (int b = first; b < end; ++b) {
    mx += x[static_cast<std::size_t>(b)];
    my += y[static_cast<std::size_t>(b)];
  }
  mx /= q;
  my /= q;
  double sxx = 0, syy = 0, sxy = 0;
  for (int b = first; b < end; ++b) {
    const double dx = x[static_cast<std::size_t>(b)] - mx, dy = y[static_cast<std::size_t>(b)] - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  if (sxx <= 0) return 0;
  const double residual = (syy - sxy * sxy / sxx) / (q - 2);
  return residual > 0 ? std::sqrt(residual) : 0;
}

std::string FileNamePart(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  if (s.empty() || s == "." || s == "..") s = "_" + s;
  return s;
}

namespace {

struct BestSpectra {
  float score = 0;
  std::int32_t MPnumber = 0;
  std::vector<float> order[3];
};

}  // namespace

std::vector<std::string> MaxFitSpecOut(const UserSettings& user, MosaicState& mosaic,
                                       LoadedTile& tile, const ReferenceLibrary& library,
                                       const ParticleState& particles, const ProjectState& project,
                                       Host& host, std::int32_t& mapX, std::int32_t& mapY) {
  std::vector<std::string> written;
  if (mosaic.FPAtiles.empty()) return written;
  BusyScope busy(host);
  const char sep = user.Format.DecimalSeparator;
  const char S = CsvSeparator(sep);
  const auto [first, end] = NoiseRange(user.Settings, mosaic);
  const std::string folder = FolderOf(mosaic.FPAtiles.front().FPAfileName);
  static const char* suffix[3] = {"_raw.csv", "_1st.csv", "_2nd.csv"};

  for (std::size_t g = 0; g < library.RefSpecGroup.size(); ++g) {
    std::vector<BestSpectra> best;
    for (const aMPtype& mp : particles.MPlist) {
      if (!mp.MP || mp.GroupIndex != g || mp.x.empty()) continue;
      BestSpectra b;
      b.MPnumber = mp.MPnumber;
      std::size_t at = 0;
      for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k) {
        float s;
        std::uint32_t r;
        if (FirstScore(MaxFitEntryAt(particles, mp.x[k], mp.y[k]), s, r) && s > b.score) {
          b.score = s;
          at = k;
        }
      }
      mapX = mp.x[at];
      mapY = mp.y[at];
      const std::size_t bands = mosaic.nWaveNo;
      for (auto& o : b.order) o.assign(bands, 0.f);
      if (FindTheTile(user.Settings, mosaic, tile, host, mapX, mapY)) {
        const SpectralCube* cubes[3] = {&tile.CubeSPE, &tile.CubeSP1, &tile.CubeSP2};
        for (int k = 0; k < 3; ++k)
          for (std::size_t band = 0; band < bands; ++band)
            if (static_cast<int>(band) < cubes[k]->Bands() && cubes[k]->Edge() == mosaic.FPAsize)
              b.order[k][band] = cubes[k]->At(static_cast<int>(band), tile.TileI, tile.TileJ);
      }
      best.push_back(std::move(b));
    }
    if (best.empty()) continue;
    const std::string group = library.RefSpecGroup[g].Group;
    for (int k = 0; k < 3; ++k) {
      TextWriter w;
      w.Line(std::string("Polymer type") + S + CsvText(group));
      w.Line(std::string("Found in project") + S + CsvText(project.ProjectFileName));
      w.Line(std::string("Number of particles") + S + std::to_string(best.size()));
      std::string scores = "R score", noise = "RMS noice", numbers = "Wavenumber";
      for (const BestSpectra& b : best) {
        scores += S + FormatFixed(b.score, 3, sep);
        noise += S + FormatGeneral(NoiseOfRange(mosaic.WaveNo, b.order[k], first, end), sep);
        numbers += S + std::to_string(b.MPnumber);
      }
      w.Line(scores);
      w.Line(noise);
      w.Line(numbers);
      for (std::size_t band = 0; band < mosaic.nWaveNo && band < mosaic.WaveNo.size(); ++band) {
        std::string line = FormatFixed(mosaic.WaveNo[band], 3, sep);
        for (const BestSpectra& b : best) line += S + FormatGeneral(b.order[k][band], sep);
        w.Line(line);
      }
      const std::string path = folder + FileNamePart(group) + suffix[k];
      WriteFileAtomic(path, w.Encoded());
      written.push_back(path);
    }
  }
  return written;
}

}  // namespace pelora
