// SPDX-License-Identifier: GPL-3.0-or-later
// The particle data file (.pmp) on any bytes: the record decoder, then the whole load
// from a file over a small mosaic and library (checks, max-fit map, measurement).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "particles/ParticleFile.h"

namespace {

constexpr int kMap = 32;

pelora::Workspace SmallWorkspace(const std::string& folder) {
  using namespace pelora;
  Workspace ws;
  ws.User.DefaultsFileName = folder + kDefaultsFileName;
  SetFPAsize(ws.Mosaic, 16);
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = kMap;
  ws.Analysis.ProbMap.Resize(kMap, kMap);
  ws.Library.RefSpec.resize(2);
  ws.Library.RefSpec[0].Group = "pe";
  ws.Library.RefSpec[1].Group = "pp";
  ws.Library.RefSpecGroup.resize(2);
  ws.Library.RefSpecGroup[0].Group = "pe";
  ws.Library.RefSpecGroup[0].RefIndex = {0};
  ws.Library.RefSpecGroup[1].Group = "pp";
  ws.Library.RefSpecGroup[1].RefIndex = {1};
  return ws;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  bool decoded = false;
  try {
    const auto list = DecodeParticles(data, size, "fuzz.pmp");
    decoded = true;
    // What decodes encodes to the same bytes.
    if (EncodeParticles(list) != std::vector<std::uint8_t>(data, data + size)) __builtin_trap();
  } catch (const Error&) {
  }
  if (!decoded) return 0;
  const std::string folder = fuzz::FreshFolder();
  const std::string path = folder + "fuzz.pmp";
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  Workspace ws = SmallWorkspace(folder);
  try {
    bool mapShown = false;
    std::int32_t shownChoice = 0;
    LoadParticleFile(ws.Mosaic, ws.Library, ws.Analysis, ws.Particles, path,
                     ParticleChoice::AllParticles, mapShown, shownChoice);
  } catch (const Error&) {
    if (!ws.Particles.MPlist.empty()) __builtin_trap();  // a refused file leaves the list as it was
  }
  return 0;
}
