// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A synthetic but realistic filter sample: converted tiles of plastic and natural
// particles on a noisy filter background with a sloping baseline and a CO2 band,
// the machine data file, a reference library of the same materials, and the
// ground truth of every particle placed. Deterministic for a seed, so tests,
// benchmarks and the demo all see the same sample.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelora {

struct DemoSampleOptions {
  int TilesM = 2;
  int TilesN = 2;
  int FpaSize = 64;
  int Bands = 400;
  std::uint32_t Seed = 1;
  float PixelSize = 5.5f;     // µm
  double NoiseLevel = 0.002;  // absorbance units, one standard deviation
};

struct DemoParticle {
  int Id = 0;
  std::string Material;  // the reference heading
  std::string Group;
  bool MP = true;
  std::vector<std::pair<int, int>> Pixels;  // map x, y
};

struct DemoSample {
  std::vector<std::string> TileFiles;
  std::string MachineDataFile;
  std::string LibraryFile;
  std::string GroundTruthFile;
  std::string TruthFile;  // the same particles as a truth file of known particles (TruthFile.h)
  std::vector<DemoParticle> Particles;
};

// The name of the truth file beside the ground truth: the placed particles, their groups
// as polymers.
inline constexpr const char* kDemoTruthFileName = "KnownParticles.csv";

// The materials of the library, in column order: heading and group.
std::vector<std::pair<std::string, std::string>> DemoMaterials();

// Writes the sample into `folder` (created when missing). Throws IoError when a file cannot be
// written.
DemoSample WriteDemoSample(const std::string& folder, const DemoSampleOptions& options);

// Absorbance of a material's model spectrum at wavenumber `nu` (peak height 1).
double DemoMaterialAbsorbance(int material, double nu);

}  // namespace pelora
