// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoSample.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/SpectralCube.h"
#include "core/TextFile.h"
#include "core/Workspace.h"
#include "core/platform/Platform.h"
#include "particles/TruthFile.h"
#include "tiles/MachineData.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace pelora {
namespace {

struct Band {
  double centre, width, height;
};

struct Material {
  const char* heading;
  const char* group;
  bool mp;
  float density;
  std::uint8_t r, g, b;
  std::vector<Band> bands;
};

// Characteristic infrared bands (cm-1, half width, relative height) of each material.
const std::vector<Material>& Materials() {
  static const std::vector<Material> m = {
      {"LDPE",
       "pe",
       true,
       0.92f,
       230,
       60,
       60,
       {{2915, 12, 1.0},
        {2848, 10, 0.75},
        {1472, 5, 0.25},
        {1462, 6, 0.25},
        {730, 4, 0.12},
        {719, 5, 0.18},
        {1377, 5, 0.05}}},
      {"HDPE",
       "pe",
       true,
       0.95f,
       200,
       120,
       30,
       {{2916, 10, 1.0},
        {2849, 8, 0.8},
        {1473, 4, 0.3},
        {1463, 4, 0.3},
        {730, 3, 0.2},
        {719, 3, 0.25}}},
      {"PP",
       "pp",
       true,
       0.91f,
       40,
       160,
       220,
       {{2950, 10, 0.9},
        {2917, 10, 1.0},
        {2867, 8, 0.5},
        {2838, 8, 0.45},
        {1455, 8, 0.45},
        {1376, 6, 0.4},
        {1166, 6, 0.2},
        {997, 5, 0.2},
        {973, 5, 0.2},
        {841, 5, 0.15}}},
      {"PS",
       "ps",
       true,
       1.05f,
       250,
       200,
       20,
       {{3082, 6, 0.2},
        {3060, 6, 0.3},
        {3026, 6, 0.45},
        {2920, 12, 0.5},
        {2850, 10, 0.25},
        {1601, 5, 0.2},
        {1493, 5, 0.45},
        {1452, 5, 0.45},
        {1028, 5, 0.2},
        {757, 6, 0.7},
        {698, 6, 1.0}}},
      {"PET",
       "pet",
       true,
       1.38f,
       120,
       40,
       160,
       {{1715, 12, 1.0},
        {1410, 6, 0.2},
        {1340, 6, 0.2},
        {1245, 14, 0.9},
        {1095, 10, 0.6},
        {1018, 6, 0.35},
        {872, 6, 0.2},
        {723, 6, 0.7},
        {2960, 15, 0.08}}},
      {"PA",
       "pa",
       true,
       1.14f,
       30,
       200,
       120,
       {{3300, 60, 0.4},
        {3080, 20, 0.12},
        {2932, 14, 0.45},
        {2858, 10, 0.3},
        {1635, 14, 1.0},
        {1540, 14, 0.75},
        {1465, 6, 0.2},
        {1370, 6, 0.15},
        {1260, 8, 0.2},
        {1200, 8, 0.2},
        {690, 15, 0.2}}},
      {"PVC",
       "pvc",
       true,
       1.38f,
       160,
       160,
       160,
       {{2970, 8, 0.15},
        {2912, 10, 0.2},
        {1427, 8, 0.5},
        {1330, 8, 0.35},
        {1255, 8, 0.5},
        {1095, 10, 0.45},
        {960, 10, 0.6},
        {690, 12, 0.8},
        {615, 12, 1.0}}},
      {"PMMA",
       "pmma",
       true,
       1.18f,
       90,
       230,
       230,
       {{2995, 8, 0.2},
        {2950, 10, 0.3},
        {1725, 10, 1.0},
        {1435, 8, 0.35},
        {1385, 6, 0.2},
        {1240, 10, 0.5},
        {1190, 10, 0.55},
        {1145, 10, 0.8},
        {985, 6, 0.25},
        {750, 6, 0.25}}},
      {"PC",
       "pc",
       true,
       1.20f,
       250,
       120,
       200,
       {{2970, 10, 0.15},
        {1770, 10, 1.0},
        {1505, 6, 0.6},
        {1220, 10, 0.9},
        {1190, 8, 0.95},
        {1160, 8, 0.85},
        {1015, 6, 0.4},
        {830, 6, 0.45}}},
      {"Cellulose",
       "cellulose",
       false,
       1.50f,
       140,
       100,
       60,
       {{3330, 110, 0.6},
        {2895, 20, 0.2},
        {1640, 20, 0.1},
        {1430, 10, 0.15},
        {1370, 8, 0.18},
        {1315, 8, 0.18},
        {1160, 10, 0.35},
        {1105, 10, 0.5},
        {1055, 12, 0.85},
        {1030, 14, 1.0},
        {895, 6, 0.1}}},
      {"Protein",
       "protein",
       false,
       1.30f,
       200,
       170,
       140,
       {{3280, 70, 0.5},
        {3070, 30, 0.12},
        {2960, 14, 0.2},
        {2930, 14, 0.18},
        {1650, 16, 1.0},
        {1540, 16, 0.65},
        {1450, 10, 0.2},
        {1400, 10, 0.15},
        {1240, 14, 0.25}}},
  };
  return m;
}

double ModelAbsorbance(const Material& m, double nu) {
  double a = 0;
  for (const auto& b : m.bands) {
    const double z = (nu - b.centre) / b.width;
    if (std::abs(z) < 8) a += b.height * std::exp(-0.5 * z * z);
  }
  return a;
}

// Portable draws: the standard distributions differ between library versions,
// and the sample must be the same everywhere for a seed.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : gen_(seed) {}
  double Uniform() { return (gen_() >> 5) * (1.0 / 134217728.0); }  // [0, 1)
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }
  double Normal() {
    if (haveSpare_) {
      haveSpare_ = false;
      return spare_;
    }
    double u = Uniform(), v = Uniform();
    if (u < 1e-300) u = 1e-300;
    const double r = std::sqrt(-2.0 * std::log(u));
    spare_ = r * std::sin(2 * std::numbers::pi * v);
    haveSpare_ = true;
    return r * std::cos(2 * std::numbers::pi * v);
  }

 private:
  std::mt19937 gen_;
  bool haveSpare_ = false;
  double spare_ = 0;
};

struct Placed {
  DemoParticle particle;
  int material;
  std::vector<float> thickness;  // per pixel, parallel to particle.Pixels
};

// Ellipses (fragments) and long thin ellipses (fibres) that keep two pixels of
// filter between each other, so that each is one particle.
std::vector<Placed> PlaceParticles(int mapM, int mapN, Rng& rng) {
  const int count = std::max(4, mapM * mapN / 550);
  const int materials = static_cast<int>(Materials().size());
  std::vector<int> owner(static_cast<std::size_t>(mapM) * mapN, -1);
  std::vector<Placed> placed;
  for (int attempt = 0; attempt < count * 40 && static_cast<int>(placed.size()) < count;
       ++attempt) {
    const int k = static_cast<int>(placed.size());
    double a, b;
    const int kind = k % 10;
    if (kind < 3) {
      a = rng.Uniform(0.5, 1.2);  // one to a few pixels
      b = a;
    } else if (kind < 7) {
      a = rng.Uniform(1.5, 3.0);
      b = a * rng.Uniform(0.5, 1.0);
    } else if (kind < 9) {
      a = rng.Uniform(3.5, 7.0);
      b = a * rng.Uniform(0.4, 1.0);
    } else {
      a = rng.Uniform(8.0, 15.0);  // a fibre
      b = 1.0;
    }
    const double phi = rng.Uniform(0, std::numbers::pi);
    const double cx = rng.Uniform(a + 2, mapM - a - 3), cy = rng.Uniform(a + 2, mapN - a - 3);
    const int reach = static_cast<int>(std::ceil(a)) + 1;
    std::vector<std::pair<int, int>> px;
    std::vector<float> th;
    bool clash = false;
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach && !clash; ++x) {
      for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double u = (dx * std::cos(phi) + dy * std::sin(phi)) / a;
        const double v = (-dx * std::sin(phi) + dy * std::cos(phi)) / b;
        const double r2 = u * u + v * v;
        if (r2 > 1.0 && !(px.empty() && std::abs(dx) < 0.6 && std::abs(dy) < 0.6)) continue;
        if (x < 0 || y < 0 || x >= mapM || y >= mapN) continue;
        for (int ox = -2; ox <= 2 && !clash; ++ox)
          for (int oy = -2; oy <= 2; ++oy) {
            const int qx = x + ox, qy = y + oy;
            if (qx >= 0 && qy >= 0 && qx < mapM && qy < mapN &&
                owner[static_cast<std::size_t>(qx) * mapN + qy] >= 0) {
              clash = true;
              break;
            }
          }
        px.emplace_back(x, y);
        th.push_back(static_cast<float>(0.65 + 0.35 * (1.0 - std::min(r2, 1.0))));
      }
    }
    if (clash || px.empty()) continue;
    Placed p;
    p.material = rng.Int(0, materials - 1);
    const auto& mat = Materials()[p.material];
    p.particle.Id = k + 1;
    p.particle.Material = mat.heading;
    p.particle.Group = mat.group;
    p.particle.MP = mat.mp;
    const double peak = rng.Uniform(0.35, 0.9);
    for (auto& t : th) t *= static_cast<float>(peak);
    for (const auto& [x, y] : px) owner[static_cast<std::size_t>(x) * mapN + y] = k;
    p.particle.Pixels = std::move(px);
    p.thickness = std::move(th);
    placed.push_back(std::move(p));
  }
  return placed;
}

void WriteLibrary(const std::string& path, const std::vector<float>& grid) {
  const auto& mats = Materials();
  TextWriter w;
  auto keyLine = [&](const std::string& key, auto cell) {
    std::string line = key;
    for (std::size_t i = 0; i < mats.size(); ++i) line += "\t" + cell(mats[i]);
    w.Line(line);
  };
  w.Line("SpectroscopyMode=A" + std::string(mats.size(), '\t'));
  keyLine("MaterialGroup", [](const Material& m) { return std::string(m.group); });
  keyLine("1.RangeHigh", [](const Material&) { return std::string("3200"); });
  keyLine("1.RangeLow", [](const Material&) { return std::string("2700"); });
  keyLine("2.RangeHigh", [](const Material&) { return std::string("1800"); });
  keyLine("2.RangeLow", [](const Material&) { return std::string("800"); });
  keyLine("1.ProbThreshold", [](const Material&) { return std::string("0.7"); });
  keyLine("2.ProbThreshold", [](const Material&) { return std::string("0.5"); });
  keyLine("3.ProbThreshold", [](const Material&) { return std::string("0.3"); });
  keyLine("ParticleCategory",
          [](const Material& m) { return std::string(m.mp ? "MP" : "Natural"); });
  keyLine("MaterialDensity", [](const Material& m) { return FormatGeneral(m.density, '.'); });
  keyLine("RGB-red", [](const Material& m) { return std::to_string(m.r); });
  keyLine("RGB-green", [](const Material& m) { return std::to_string(m.g); });
  keyLine("RGB-blue", [](const Material& m) { return std::to_string(m.b); });
  keyLine("Wavenumber", [](const Material& m) { return std::string(m.heading); });
  // References measured on the same kind of instrument: the map's own grid, so
  // that the derivative window spans the same wavenumbers on both sides.
  for (const float g : grid) {
    const double nu = g;
    std::string line = FormatFixed(nu, 1, '.');
    for (const auto& m : mats) line += "\t" + FormatFixed(ModelAbsorbance(m, nu), 6, '.');
    w.Line(line);
  }
  w.Save(path);
}

void WriteGroundTruth(const std::string& path, const std::vector<Placed>& placed) {
  TextWriter w;
  w.Line("particle,material,group,category,pixels,centre_x,centre_y,pixel_list");
  for (const auto& p : placed) {
    double sx = 0, sy = 0;
    std::string list;
    for (const auto& [x, y] : p.particle.Pixels) {
      sx += x;
      sy += y;
      if (!list.empty()) list += ' ';
      list += std::to_string(x) + ":" + std::to_string(y);
    }
    const double n = static_cast<double>(p.particle.Pixels.size());
    w.Line(std::to_string(p.particle.Id) + "," + p.particle.Material + "," + p.particle.Group +
           "," + (p.particle.MP ? "MP" : "Natural") + "," +
           std::to_string(p.particle.Pixels.size()) + "," + FormatFixed(sx / n, 2, '.') + "," +
           FormatFixed(sy / n, 2, '.') + "," + list);
  }
  w.Save(path);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DemoMaterials() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& m : Materials()) out.emplace_back(m.heading, m.group);
  return out;
}

double DemoMaterialAbsorbance(int material, double nu) {
  return ModelAbsorbance(Materials().at(static_cast<std::size_t>(material)), nu);
}

DemoSample WriteDemoSample(const std::string& folder, const DemoSampleOptions& o) {
  if (o.TilesM < 1 || o.TilesN < 1 || o.TilesM > 99 || o.TilesN > 99)
    throw RangeError("demo sample: tiles must be 1 to 99 on each axis");
  if (o.FpaSize != 16 && o.FpaSize != 32 && o.FpaSize != 64 && o.FpaSize != 128)
    throw RangeError("demo sample: the FPA size must be 16, 32, 64 or 128, not " +
                     std::to_string(o.FpaSize));
  if (o.Bands < 2 || o.Bands > 65535) throw RangeError("demo sample: bands must be 2 to 65535");
  std::error_code ec;
  std::filesystem::create_directories(platform::PathFromUtf8(folder), ec);
  if (ec) throw IoError("'" + folder + "': cannot create the folder (" + ec.message() + ")");
  const std::string dir = platform::Utf8FromPath(platform::PathFromUtf8(folder) / "");

  Rng rng(o.Seed);
  const int F = o.FpaSize;
  const int mapM = o.TilesM * F, mapN = o.TilesN * F;
  auto placed = PlaceParticles(mapM, mapN, rng);
  std::vector<int> owner(static_cast<std::size_t>(mapM) * mapN, -1);
  std::vector<float> thick(owner.size(), 0.f);
  for (std::size_t k = 0; k < placed.size(); ++k)
    for (std::size_t q = 0; q < placed[k].particle.Pixels.size(); ++q) {
      const auto [x, y] = placed[k].particle.Pixels[q];
      owner[static_cast<std::size_t>(x) * mapN + y] = static_cast<int>(k);
      thick[static_cast<std::size_t>(x) * mapN + y] = placed[k].thickness[q];
    }

  // The map grid: ascending, as the instruments write it, 750 to 3900 cm-1.
  std::vector<float> waveNo(o.Bands);
  for (int b = 0; b < o.Bands; ++b)
    waveNo[b] = static_cast<float>(750.0 + (3900.0 - 750.0) * b / (o.Bands - 1));
  const auto& mats = Materials();
  std::vector<std::vector<float>> model(mats.size(), std::vector<float>(o.Bands));
  std::vector<float> co2(o.Bands), filter(o.Bands);
  for (int b = 0; b < o.Bands; ++b) {
    const double nu = waveNo[b];
    for (std::size_t m = 0; m < mats.size(); ++m)
      model[m][b] = static_cast<float>(ModelAbsorbance(mats[m], nu));
    co2[b] = static_cast<float>(std::exp(-0.5 * std::pow((nu - 2360) / 9, 2)) +
                                0.8 * std::exp(-0.5 * std::pow((nu - 2338) / 9, 2)));
    // A weak, broad absorption of the filter material towards low wavenumbers.
    filter[b] = static_cast<float>(0.05 * std::exp(-(nu - 750) / 250.0));
  }

  DemoSample out;
  MosaicState mosaic;
  SetFPAsize(mosaic, F);
  mosaic.MachineType = "Demo sample";
  mosaic.FPAresolution = o.PixelSize;
  mosaic.SpecFPArawMode = "A";
  mosaic.SpecFPAConvMode = "A";
  mosaic.MaxNtiles = o.TilesN - 1;
  out.MachineDataFile = dir + kMachineDataFileName;
  WriteMachineData(FormatSettings{}, mosaic, out.MachineDataFile);

  // A particle also raises the baseline at every band (scatter and broad absorption), so
  // the overview band, where no material of the library has a peak, shows it as well. A
  // constant changes neither the correlation nor the slope of any order.
  constexpr float kParticleBaseline = 0.15f;
  SpectralCube cube;
  for (int m = 0; m < o.TilesM; ++m) {
    for (int n = 0; n < o.TilesN; ++n) {
      cube.Resize(F, o.Bands);
      const float co2Level = static_cast<float>(rng.Uniform(0.0, 0.03));
      for (int i = 0; i < F; ++i) {
        for (int j = 0; j < F; ++j) {
          const int x = m * F + i, y = n * F + j;
          const std::size_t cell = static_cast<std::size_t>(x) * mapN + y;
          const float offset = static_cast<float>(0.12 + 0.02 * rng.Normal());
          const float slope = static_cast<float>(0.05 + 0.01 * rng.Normal());
          const int k = owner[cell];
          const float* spec = k >= 0 ? model[placed[k].material].data() : nullptr;
          const float t = thick[cell];
          for (int b = 0; b < o.Bands; ++b) {
            float v = offset + slope * static_cast<float>(b) / static_cast<float>(o.Bands) +
                      filter[b] + co2Level * co2[b] +
                      static_cast<float>(o.NoiseLevel * rng.Normal());
            if (spec) v += t * (spec[b] + kParticleBaseline);
            cube.At(b, i, j) = v;
          }
        }
      }
      const std::string base = TileFileName(dir + "demo", m, n, "spe");
      WriteBandRecords(base, cube, o.Bands);
      WriteWaveNumbers(base.substr(0, base.size() - 3) + "wno", waveNo, o.Bands);
      out.TileFiles.push_back(base);
    }
  }
  out.LibraryFile = dir + "DemoReferenceSpectra.txt";
  WriteLibrary(out.LibraryFile, waveNo);
  out.GroundTruthFile = dir + "GroundTruth.csv";
  WriteGroundTruth(out.GroundTruthFile, placed);
  out.TruthFile = dir + kDemoTruthFileName;
  std::vector<TruthParticle> truth;
  for (const auto& p : placed)
    truth.push_back({std::to_string(p.particle.Id), p.particle.Group, p.particle.Pixels});
  WriteTruthFile(out.TruthFile, truth);
  for (auto& p : placed) out.Particles.push_back(std::move(p.particle));
  return out;
}

}  // namespace pelora
