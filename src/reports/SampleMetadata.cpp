// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SampleMetadata.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "tiles/MachineData.h"

namespace pelora {

namespace {

using json = nlohmann::json;

const char* const kKeys[] = {
    "sample_name",       "volume",        "volume_unit",    "filter_diameter_mm", "filter_area_mm2",
    "fraction_analysed", "blank_project", "blank_projects", "recovery_file",      "truth"};

std::string KnownKeys() {
  std::string s;
  for (const char* k : kKeys) s += (s.empty() ? "" : ", ") + std::string(k);
  return s;
}

std::string Text(const json& j, const char* key, const std::string& name) {
  if (!j.is_string())
    throw ConvertError(
        FileMessage(name, "\"" + std::string(key) + "\" must be a text, not " + j.dump()));
  const std::string s = Trim(j.get<std::string>());
  if (s.empty()) throw RangeError(FileMessage(name, "\"" + std::string(key) + "\" is empty"));
  return s;
}

double Positive(const json& j, const char* key, const std::string& name) {
  if (!j.is_number())
    throw ConvertError(
        FileMessage(name, "\"" + std::string(key) + "\" must be a number, not " + j.dump()));
  const double v = j.get<double>();
  if (!std::isfinite(v) || v <= 0)
    throw RangeError(
        FileMessage(name, "\"" + std::string(key) + "\" is " + j.dump() + ", but must be above 0"));
  return v;
}

// Litres per unit of the names a lab writes.
std::optional<double> LitresPer(const std::string& unit) {
  const std::string u = unit == "\u00B5L" ? "ul" : unit == "m\u00B3" ? "m3" : ToLower(unit);
  if (u == "l") return 1.0;
  if (u == "ml") return 1e-3;
  if (u == "ul") return 1e-6;
  if (u == "m3") return 1e3;
  return std::nullopt;
}

}  // namespace

std::string SampleMetadataPath(const std::string& projectFile) {
  return FolderOf(projectFile) + StemOf(projectFile) + ".sample.json";
}

SampleMetadata ParseSampleMetadata(const std::string& text, const std::string& name) {
  json j;
  try {
    j = json::parse(DecodeText(text));
  } catch (const json::parse_error& e) {
    throw ConvertError(FileMessage(name, "is not JSON (byte " + std::to_string(e.byte) + ")"));
  } catch (const json::exception&) {
    // A number beyond any double ("1e999") stops the parser with an error of its own.
    throw ConvertError(FileMessage(name, "holds a number too large to read"));
  }
  if (!j.is_object()) throw ConvertError(FileMessage(name, "must hold one JSON object"));
  SampleMetadata m;
  m.File = name;
  for (const auto& [key, value] : j.items()) {
    if (key == "sample_name")
      m.SampleName = Text(value, "sample_name", name);
    else if (key == "volume")
      m.Volume = Positive(value, "volume", name);
    else if (key == "volume_unit") {
      m.VolumeUnit = Text(value, "volume_unit", name);
      if (!LitresPer(*m.VolumeUnit))
        throw RangeError(FileMessage(
            name, "\"volume_unit\" is \"" + *m.VolumeUnit + "\"; it must be L, mL, uL or m3"));
    } else if (key == "filter_diameter_mm")
      m.FilterDiameterMm = Positive(value, "filter_diameter_mm", name);
    else if (key == "filter_area_mm2")
      m.FilterAreaMm2 = Positive(value, "filter_area_mm2", name);
    else if (key == "fraction_analysed") {
      m.FractionAnalysed = Positive(value, "fraction_analysed", name);
      if (*m.FractionAnalysed > 1)
        throw RangeError(FileMessage(
            name, "\"fraction_analysed\" is " + value.dump() + ", but must be at most 1"));
    } else if (key == "blank_project")
      m.BlankProject = Text(value, "blank_project", name);
    else if (key == "recovery_file")
      m.RecoveryFile = Text(value, "recovery_file", name);
    else if (key == "truth")
      m.TruthFile = Text(value, "truth", name);
    else if (key == "blank_projects") {
      if (!value.is_array())
        throw ConvertError(
            FileMessage(name, "\"blank_projects\" must be a list of texts, not " + value.dump()));
      for (const json& v : value) m.BlankProjects.push_back(Text(v, "blank_projects", name));
    } else
      throw RangeError(
          FileMessage(name, "unknown key \"" + key + "\"; the keys are " + KnownKeys()));
  }
  if (m.Volume.has_value() != m.VolumeUnit.has_value())
    throw RangeError(
        FileMessage(name, "\"volume\" and \"volume_unit\" go together; one is missing"));
  return m;
}

SampleMetadata ReadSampleMetadata(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  return ParseSampleMetadata(std::string(bytes.begin(), bytes.end()), path);
}

SampleMetadata ReadSampleMetadataOf(const std::string& projectFile) {
  const std::string path = SampleMetadataPath(projectFile);
  return FileExists(path) ? ReadSampleMetadata(path) : SampleMetadata{};
}

bool IsAbsoluteEntry(const std::string& p) {
  // A drive letter counts as well: the desktop on Windows names chosen files "C:/...".
  const bool drive = p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) &&
                     p[1] == ':' && (p[2] == '/' || p[2] == '\\');
  return drive || (!p.empty() && (p.front() == '/' || p.front() == '\\'));
}

std::string SidecarEntryPath(const std::string& sidecarPath, const std::string& entry) {
  return IsAbsoluteEntry(entry) ? entry : FolderOf(sidecarPath) + entry;
}

std::optional<std::string> BlankProjectPath(const SampleMetadata& m) {
  if (!m.BlankProject) return std::nullopt;
  const std::string& p = *m.BlankProject;
  return SidecarEntryPath(m.File, p);
}

std::optional<std::string> RecoveryFilePath(const SampleMetadata& m) {
  if (!m.RecoveryFile) return std::nullopt;
  const std::string& p = *m.RecoveryFile;
  return SidecarEntryPath(m.File, p);
}

std::optional<std::string> TruthFilePath(const SampleMetadata& m) {
  if (!m.TruthFile) return std::nullopt;
  const std::string& p = *m.TruthFile;
  return SidecarEntryPath(m.File, p);
}

std::string SidecarEntryFor(const std::string& sidecarPath, const std::string& file) {
  const std::string folder = FolderOf(sidecarPath);
  if (folder.empty() || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
    return file;
  const std::string rest = file.substr(folder.size());
  // "../" would climb out of the folder the entry is kept relative to.
  if (rest.rfind("../", 0) == 0 || rest.find("/../") != std::string::npos) return file;
  return rest;
}

std::string SampleMetadataJson(const SampleMetadata& m) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (m.SampleName) j["sample_name"] = *m.SampleName;
  if (m.Volume) j["volume"] = *m.Volume;
  if (m.VolumeUnit) j["volume_unit"] = *m.VolumeUnit;
  if (m.FilterDiameterMm) j["filter_diameter_mm"] = *m.FilterDiameterMm;
  if (m.FilterAreaMm2) j["filter_area_mm2"] = *m.FilterAreaMm2;
  if (m.FractionAnalysed) j["fraction_analysed"] = *m.FractionAnalysed;
  if (m.BlankProject) j["blank_project"] = *m.BlankProject;
  if (!m.BlankProjects.empty()) j["blank_projects"] = m.BlankProjects;
  if (m.RecoveryFile) j["recovery_file"] = *m.RecoveryFile;
  if (m.TruthFile) j["truth"] = *m.TruthFile;
  return j.dump(2) + "\n";
}

void WriteSampleMetadata(const std::string& path, const SampleMetadata& m) {
  WriteFileAtomic(path, SampleMetadataJson(m));
}

std::vector<std::string> BlankProjectPaths(const SampleMetadata& m) {
  std::vector<std::string> out;
  for (const std::string& p : m.BlankProjects) out.push_back(SidecarEntryPath(m.File, p));
  return out;
}

bool IsActiveTile(const MosaicState& mosaic, const TileType& t) {
  const long m = static_cast<long>(t.mTile) - mosaic.mTileMin,
             n = static_cast<long>(t.nTile) - mosaic.nTileMin;
  return mosaic.ActiveTiles.Empty() ||
         (mosaic.ActiveTiles.Contains(m, n) && mosaic.ActiveTiles.At(m, n) == 1);
}

double ActiveTilesAreaMm2(const MosaicState& mosaic) {
  std::int64_t pixels = 0;
  for (const TileType& t : mosaic.FPAtiles)
    if (IsActiveTile(mosaic, t)) {
      const TileExtent e = MeasuredExtentOf(mosaic, t);
      pixels += std::int64_t{e.I} * e.J;
    }
  const double sideMm = static_cast<double>(mosaic.FPAresolution) * 1e-3;
  return static_cast<double>(pixels) * sideMm * sideMm;
}

std::string AnalysedAreaNote(const MosaicState& mosaic) {
  if (!mosaic.Measured.Unknown) return {};
  const std::string file = mosaic.FPAtiles.empty() ? std::string(kMachineDataFileName)
                                                   : FolderOf(mosaic.FPAtiles.front().FPAfileName) +
                                                         kMachineDataFileName;
  return "the analysed area counts the active tiles whole (" + std::to_string(mosaic.FPAsize) +
         " x " + std::to_string(mosaic.FPAsize) + " pixels each), since '" + file +
         "' does not record which of their pixels were measured; tiles converted before that "
         "record was kept may hold padding, which is counted as analysed";
}

SampleQuantities QuantitiesOf(const SampleMetadata& m, const MosaicState& mosaic,
                              const std::string& fallbackName) {
  SampleQuantities q;
  q.SampleName = m.SampleName.value_or(fallbackName);
  if (m.Volume && m.VolumeUnit) q.VolumeL = *m.Volume * *LitresPer(*m.VolumeUnit);
  if (m.FilterAreaMm2)
    q.FilterAreaMm2 = m.FilterAreaMm2;
  else if (m.FilterDiameterMm)
    q.FilterAreaMm2 = std::acos(-1.0) / 4 * *m.FilterDiameterMm * *m.FilterDiameterMm;
  q.AnalysedAreaMm2 = ActiveTilesAreaMm2(mosaic);
  q.AreaNote = AnalysedAreaNote(mosaic);
  if (m.FractionAnalysed) {
    q.Fraction = m.FractionAnalysed;
  } else if (q.FilterAreaMm2 && q.AnalysedAreaMm2 > 0) {
    if (q.AnalysedAreaMm2 > *q.FilterAreaMm2)
      throw RangeError(FileMessage(m.File, "the analysed area of " +
                                               FormatGeneralDigits(q.AnalysedAreaMm2, 6, '.') +
                                               " mm\u00B2 is larger than the filter area of " +
                                               FormatGeneralDigits(*q.FilterAreaMm2, 6, '.') +
                                               " mm\u00B2; give \"fraction_analysed\""));
    q.Fraction = q.AnalysedAreaMm2 / *q.FilterAreaMm2;
    q.FractionComputed = true;
  }
  return q;
}

}  // namespace pelora
