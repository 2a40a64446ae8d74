// SPDX-License-Identifier: GPL-3.0-or-later
// The truth file of known particles on any text, as CSV and as GeoJSON outlines, read and
// validated against a few found particles: the figures keep to their counts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "core/Errors.h"
#include "particles/TruthFile.h"
#include "reports/TruthGeoJson.h"
#include "reports/Validation.h"
#include "reports/ValidationReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelora;
  const std::string path = fuzz::FreshFolder() + "KnownParticles.csv";
  fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  try {
    const auto known = ReadTruthFile(path);
    ReferenceLibrary library;
    library.RefSpec.resize(2);
    library.RefSpec[0].Group = "pe";
    library.RefSpec[1].Heading = "PP";
    const std::vector<FoundParticle> found{{"MP_1", 0, "", "pe", 0.9, {{9, 26}, {3, 8}}},
                                           {"MP_2", 1, "PP", "", 0.4, {{0, 0}}}};
    ValidationOptions o;
    o.Sweep = true;
    const ValidationResult v = ValidateParticles(known, found, library, o);
    if (v.Overall.FoundRight > v.Overall.Found || v.Overall.KnownRight > v.Overall.Known ||
        v.Overall.FoundRight != v.Overall.KnownRight || v.Overall.Found != 2)
      __builtin_trap();
    ValidationText(v);
    ValidationJson(v, {});
    ValidationHtmlPage(v, {});
  } catch (const Error&) {
  }
  const std::string outlines = fuzz::FreshFolder() + "KnownParticles.geojson";
  fuzz::WriteBytes(outlines, std::string(reinterpret_cast<const char*>(data), size));
  try {
    ReadTruthGeoJson(outlines, 5.5);
  } catch (const Error&) {
  }
  return 0;
}
