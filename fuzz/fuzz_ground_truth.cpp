// SPDX-License-Identifier: GPL-3.0-or-later
// The demo sample's ground truth (GroundTruth.csv) on any text, read from a file by
// the command line's reader and scored against a particle of each group.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "cli/CliGroundTruth.h"
#include "core/Errors.h"
#include "demo/DemoScore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string path = fuzz::FreshFolder() + "GroundTruth.csv";
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  try {
    const auto truth = ReadGroundTruth(path);
    ReferenceLibrary library;
    ParticleState particles;
    library.RefSpec.resize(2);
    library.RefSpec[0].Group = "pe";
    library.RefSpec[1].Group = "PP";
    for (std::uint32_t r = 0; r < 2; ++r) {
      aMPtype mp;
      mp.RefIndex = r;
      mp.x = {9, 3, 0};
      mp.y = {26, 8, 0};
      particles.MPlist.push_back(mp);
    }
    const TruthFigures f = CompareWithTruth(library, particles, truth);
    if (f.Found > f.Placed || f.Unmatched > f.Reported || f.Reported != 2) __builtin_trap();
    TruthText(f);
    TruthJson(f);
  } catch (const Error&) {
  }
  return 0;
}
