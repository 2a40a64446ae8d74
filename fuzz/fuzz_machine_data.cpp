// SPDX-License-Identifier: GPL-3.0-or-later
// The machine data file (MachineTypeData.ini) on any text, read from a file as a
// mosaic load reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "tiles/MachineData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string path = fuzz::FreshFolder() + kMachineDataFileName;
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  Workspace ws;
  try {
    LoadMachineData(ws.Mosaic, path);
    if (ws.Mosaic.MachineType.size() > 20 || ws.Mosaic.SpecFPArawMode.size() > 20) __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
