// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecValues.h"

#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "library/RefSpecFile.h"

namespace pelora {

std::string RefSpecNameProblem(const std::string& name) {
  if (Trim(name).empty()) return "is empty";
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      const char* what = c == '\t'   ? "a tab"
                         : c == '\n' ? "a line feed"
                         : c == '\r' ? "a carriage return"
                                     : "a control character";
      return std::string("holds ") + what;
    }
  }
  // The loader finds key lines by texts anywhere in a line, the header included.
  static const char* keys[] = {
      "spectroscopymode=", "materialgroup",   "thicknessfractionofminoraxis=",
      "rangehigh",         "rangelow",        "probthreshold",
      "particlecategory",  "materialdensity", "rgb-",
      "wavenumber"};
  const std::string lower = ToLower(name);
  for (const char* k : keys)
    if (lower.find(k) != std::string::npos) return std::string("holds the key text '") + k + "'";
  if (IsGroupCategoryOrDensityLine(lower)) return "reads as a key line";
  return std::string();
}

void CheckRefSpecName(const std::string& name, const std::string& what) {
  const std::string problem = RefSpecNameProblem(name);
  if (!problem.empty())
    throw ConvertError("the " + what + " '" + name + "' " + problem +
                       "; a reference spectra file could not be read back with it");
}

float CheckedRefSpecThreshold(double value, const std::string& text, const std::string& what) {
  if (!std::isfinite(value) || value < 0 || value > 1)
    throw RangeError("the " + what + " is " + Trim(text) +
                     "; a probability threshold is a number from 0 to 1");
  return static_cast<float>(value);
}

bool ParseRefSpecCategory(const std::string& text, const std::string& what) {
  const std::string word = ToLower(Trim(text));
  if (word == "mp") return true;
  if (word == "natural") return false;
  throw ConvertError("the " + what + " is '" + text + "'; a particle category is MP or Natural");
}

}  // namespace pelora
