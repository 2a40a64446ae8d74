// SPDX-License-Identifier: GPL-3.0-or-later
// The batch manifest on any text, read from a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/Errors.h"
#include "project/BatchManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string path = fuzz::FreshFolder() + "manifest.txt";
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  try {
    for (const auto& e : ReadBatchManifest(path)) {
      if (e.Project.empty() || e.Tiles.empty()) __builtin_trap();
      for (const auto& t : e.Tiles)
        if (t.empty() || t.find('\t') != std::string::npos) __builtin_trap();
    }
  } catch (const Error&) {
  }
  return 0;
}
