// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TempFiles.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "library/RefSpecFile.h"
#include "library/RefSpecValues.h"

namespace pelora {

namespace {

// The values are Singles: the fewest digits that read back as the same Single, so
// that 0.7 is written as 0.7 and not as the double nearest the Single.
std::string Number(float v) {
  for (int digits = 6; digits < 9; ++digits) {
    std::string text = FormatGeneralDigits(v, digits, '.');
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == v) return text;
  }
  return FormatGeneralDigits(v, 9, '.');
}

void CheckHeading(const std::string& heading) {
  const std::string problem = RefSpecNameProblem(heading);
  if (!problem.empty())
    throw ConvertError("the reference name '" + heading + "' " + problem +
                       " and could not be read back");
}

// What the loader gives for the library in memory. Values at 0 or below are read
// as 0 in every mode, so that is what a faithful file gives back for them.
std::string Mismatch(const ReferenceLibrary& library, const RefSpecLibrary& back) {
  if (back.RefSpec.size() != library.RefSpec.size())
    return std::to_string(back.RefSpec.size()) + " references instead of " +
           std::to_string(library.RefSpec.size());
  if (back.ThicknessFractionOfMinorAxis != library.ThicknessFractionOfMinorAxis)
    return "another thickness fraction";
  const std::string mode = library.SpecRefConvMode.empty() ? "A" : library.SpecRefConvMode;
  for (std::size_t p = 0; p < library.RefSpec.size(); ++p) {
    const RefSpecType &a = library.RefSpec[p], &b = back.RefSpec[p];
    const std::string which = "reference " + std::to_string(p) + " ('" + a.Heading + "')";
    if (b.Heading != a.Heading) return which + " named '" + b.Heading + "'";
    if (b.Group != a.Group) return which + " in group '" + b.Group + "'";
    if (b.t != a.t || b.r != a.r || b.MP != a.MP || b.Density != a.Density || b.c != a.c)
      return which + " with other parameters";
    const std::size_t n = std::min(a.WaveNoR.size(), a.wR.size());
    if (b.WaveNoR.size() != n) return which + " with another number of points";
    for (std::size_t k = 0; k < n; ++k)
      if (b.WaveNoR[k] != a.WaveNoR[k] || b.wR[k][0] != ConvertRefSpecValue(a.wR[k][0], mode, mode))
        return which + " with another value at point " + std::to_string(k);
  }
  return std::string();
}

}  // namespace

std::string RefSpecFileText(const ReferenceLibrary& library) {
  if (!library.RefSpecLoaded || library.RefSpec.empty())
    throw RangeError("no reference library is loaded to be written");
  const auto& refs = library.RefSpec;
  std::vector<std::string> lines;
  auto perRef = [&](const std::string& key, auto cell) {
    std::string line = key;
    for (const auto& r : refs) line += "\t" + cell(r);
    lines.push_back(line);
  };
  const std::string mode = library.SpecRefConvMode.empty() ? "A" : library.SpecRefConvMode;
  lines.push_back("SpectroscopyMode=" + mode + "\t");
  perRef("MaterialGroup", [](const RefSpecType& r) { return r.Group; });
  lines.push_back("ThicknessFractionOfMinorAxis=" + Number(library.ThicknessFractionOfMinorAxis) +
                  "\t");
  const char* rangeKeys[2][2] = {{"1.RangeHigh", "1.RangeLow"}, {"2.RangeHigh", "2.RangeLow"}};
  for (int k = 0; k < 2; ++k)
    for (int b = 0; b < 2; ++b)
      perRef(rangeKeys[k][b], [k, b](const RefSpecType& r) { return Number(r.r[k][b]); });
  for (int k = 0; k < 3; ++k)
    perRef(std::to_string(k + 1) + ".ProbThreshold",
           [k](const RefSpecType& r) { return Number(r.t[k]); });
  perRef("ParticleCategory",
         [](const RefSpecType& r) { return std::string(r.MP ? "MP" : "Natural"); });
  perRef("MaterialDensity", [](const RefSpecType& r) { return Number(r.Density); });
  const char* colourKeys[3] = {"RGB-red", "RGB-green", "RGB-blue"};
  for (int c = 0; c < 3; ++c)
    perRef(colourKeys[c], [c](const RefSpecType& r) { return std::to_string(r.c[c]); });
  std::string header = "Wavenumber";
  for (const auto& r : refs) {
    CheckHeading(r.Heading);
    header += "\t" + r.Heading;
  }
  lines.push_back(header);

  // One row per wavenumber of any reference, ascending as the loader expects.
  std::map<float, std::vector<std::string>> rows;
  for (std::size_t p = 0; p < refs.size(); ++p) {
    const auto& r = refs[p];
    const std::size_t n = std::min(r.WaveNoR.size(), r.wR.size());
    for (std::size_t k = 0; k < n; ++k) {
      auto& row = rows[r.WaveNoR[k]];
      row.resize(refs.size());
      row[p] = Number(r.wR[k][0]);
    }
  }
  for (auto& [w, cells] : rows) {
    std::string line = Number(w);
    for (const auto& c : cells) line += "\t" + c;
    lines.push_back(line);
  }
  std::string text;
  for (const auto& l : lines) text += Utf8ToCp1252(l) + "\r\n";
  return text;
}

void WriteRefSpecFile(const ReferenceLibrary& library, const std::string& path) {
  const std::string text = RefSpecFileText(library);
  RemoveStaleTemporaries(path);
  const std::string tmp = TemporaryNameFor(path);
  WriteNewFile(tmp, text.data(), text.size(), path);
  try {
    // The file as it lies on the disk, read by the loader, before it replaces
    // anything: saved onto its own input, a library that cannot be read back would
    // take the analyst's only copy with it.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(tmp);
    RefSpecReadOptions options;
    options.RawMode = options.ConvMode =
        library.SpecRefConvMode.empty() ? "A" : library.SpecRefConvMode;
    options.DerivativeWidth = 3;
    options.Include2ndDerivative = false;
    options.ColourSeed = 1;
    std::string problem;
    try {
      problem = Mismatch(library,
                         ReadRefSpecText(std::string(bytes.begin(), bytes.end()), path, options));
      if (!problem.empty()) problem = "it would read back with " + problem;
    } catch (const Error& e) {
      problem = std::string("the loader would refuse it: ") + e.what();
    }
    if (!problem.empty()) throw ConvertError(FileMessage(path, "not written, " + problem));
    RenameFile(tmp, path, path);
  } catch (...) {
    platform::RemoveFile(tmp);
    throw;
  }
}

}  // namespace pelora
