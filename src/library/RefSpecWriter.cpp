#include "library/RefSpecWriter.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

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

// The loader finds key lines by texts anywhere in a line, the header included.
void CheckHeading(const std::string& heading) {
  static const char* keys[] = {
      "spectroscopymode=", "materialgroup",   "thicknessfractionofminoraxis=",
      "rangehigh",         "rangelow",        "probthreshold",
      "particlecategory",  "materialdensity", "rgb-",
      "wavenumber"};
  const std::string lower = ToLower(heading);
  if (heading.find('\t') != std::string::npos)
    throw ConvertError("the reference name '" + heading + "' holds a tab");
  for (const char* k : keys)
    if (lower.find(k) != std::string::npos)
      throw ConvertError("the reference name '" + heading + "' holds the key text '" + k +
                         "' and could not be read back");
  if ((lower.find("material") != std::string::npos &&
       (lower.find("group") != std::string::npos || lower.find("density") != std::string::npos)) ||
      (lower.find("particle") != std::string::npos && lower.find("category") != std::string::npos))
    throw ConvertError("the reference name '" + heading +
                       "' reads as a key line and could not be read back");
}

}  // namespace

std::string RefSpecFileText(const Workspace& ws) {
  if (!ws.RefSpecLoaded || ws.RefSpec.empty())
    throw RangeError("no reference library is loaded to be written");
  const auto& refs = ws.RefSpec;
  std::vector<std::string> lines;
  auto perRef = [&](const std::string& key, auto cell) {
    std::string line = key;
    for (const auto& r : refs) line += "\t" + cell(r);
    lines.push_back(line);
  };
  const std::string mode = ws.SpecRefConvMode.empty() ? "A" : ws.SpecRefConvMode;
  lines.push_back("SpectroscopyMode=" + mode + "\t");
  perRef("MaterialGroup", [](const RefSpecType& r) { return r.Group; });
  lines.push_back("ThicknessFractionOfMinorAxis=" + Number(ws.ThicknessFractionOfMinorAxis) + "\t");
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

void WriteRefSpecFile(const Workspace& ws, const std::string& path) {
  WriteFileAtomic(path, RefSpecFileText(ws));
}

}  // namespace pelora
