// SPDX-License-Identifier: GPL-3.0-or-later
// The project file reader on any text, with either decimal separator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "core/TextFile.h"
#include "project/ProjectFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  if (size == 0) return 0;
  const char sep = data[0] & 1 ? ',' : '.';
  const auto lines =
      SplitLines(DecodeText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1)));
  try {
    ProjectData d = ParseProjectFile("fuzz.ini", lines, AnalysisSettings{}, sep);
    if (d.ProbFiles.size() != d.RefSpectraCount) __builtin_trap();
    if (d.FPAtiles.size() > 65535 || d.LinesAfterRefSpecFile.size() > lines.size())
      __builtin_trap();
  } catch (const Error&) {
  }
  return 0;
}
