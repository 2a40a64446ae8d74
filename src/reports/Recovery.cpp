// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Recovery.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"

namespace pelora {

namespace {

using json = nlohmann::json;

double Count(const json& e, const char* key, const std::string& name) {
  if (!e.contains(key) || !e[key].is_number())
    throw ConvertError(FileMessage(name, std::string("each spike needs a number \"") + key + "\""));
  const double v = e[key].get<double>();
  if (!(v >= 0)) throw RangeError(FileMessage(name, std::string("\"") + key + "\" is below 0"));
  if (!std::isfinite(v))
    throw RangeError(FileMessage(name, std::string("\"") + key + "\" is too large"));
  return v;
}

}  // namespace

RecoveryTable ParseRecovery(const std::string& text, const std::string& name) {
  json j;
  try {
    j = json::parse(DecodeText(text));
  } catch (const json::exception&) {
    throw ConvertError(FileMessage(name, "is not JSON"));
  }
  if (!j.is_object() || !j.contains("spikes") || !j["spikes"].is_array())
    throw ConvertError(FileMessage(name, "must hold an object with a list \"spikes\""));
  RecoveryTable t;
  t.File = name;
  for (const json& e : j["spikes"]) {
    if (!e.is_object() || !e.contains("polymer") || !e["polymer"].is_string())
      throw ConvertError(FileMessage(name, "each spike needs a text \"polymer\""));
    RecoveryEntry r;
    r.Polymer = e["polymer"].get<std::string>();
    if (e.contains("size_class")) {
      if (!e["size_class"].is_string())
        throw ConvertError(FileMessage(name, "\"size_class\" must be text"));
      r.SizeClass = e["size_class"].get<std::string>();
    }
    r.Added = Count(e, "added", name);
    r.Found = Count(e, "found", name);
    bool joined = false;
    for (RecoveryEntry& have : t.Entries)
      if (have.Polymer == r.Polymer && have.SizeClass == r.SizeClass) {
        have.Added += r.Added;
        have.Found += r.Found;
        joined = true;
      }
    if (!joined) t.Entries.push_back(r);
  }
  for (const RecoveryEntry& r : t.Entries) {
    if (!std::isfinite(r.Added) || !std::isfinite(r.Found))
      throw RangeError(FileMessage(name, "the spikes of " + r.Polymer + " sum beyond any number"));
    if (r.Added <= 0)
      throw RangeError(FileMessage(name, "no particles of " + r.Polymer +
                                             (r.SizeClass.empty() ? "" : " " + r.SizeClass) +
                                             " were added: its recovery is unknown"));
  }
  return t;
}

RecoveryTable ReadRecovery(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  return ParseRecovery(std::string(bytes.begin(), bytes.end()), path);
}

std::optional<double> RecoveryOf(const RecoveryTable& t, const std::string& polymer,
                                 const std::string& sizeClass) {
  const RecoveryEntry* whole = nullptr;
  for (const RecoveryEntry& r : t.Entries) {
    if (r.Polymer != polymer) continue;
    if (r.SizeClass == sizeClass) return r.Found / r.Added;
    if (r.SizeClass.empty()) whole = &r;
  }
  if (whole) return whole->Found / whole->Added;
  return std::nullopt;
}

void AddRecovery(std::vector<SummaryRow>& rows, const RecoveryTable& table) {
  for (SummaryRow& r : rows) {
    r.Recovery = RecoveryOf(table, r.Polymer, r.SizeClass);
    r.CountFilterCorrected.reset();
    r.ConcentrationCorrected.reset();
    // A recovery of 0 corrects nothing: the method found none of what was added.
    if (!r.Recovery || *r.Recovery <= 0) continue;
    if (r.CountFilter) r.CountFilterCorrected = *r.CountFilter / *r.Recovery;
    if (r.ConcentrationPerL) r.ConcentrationCorrected = *r.ConcentrationPerL / *r.Recovery;
  }
}

}  // namespace pelora
