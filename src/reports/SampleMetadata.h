// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample's own facts, which the mosaic does not know, in a small JSON file beside the
// project (<project>.sample.json):
//
//   {"sample_name": "Lake A, site 3", "volume": 2.5, "volume_unit": "L",
//    "filter_diameter_mm": 25, "fraction_analysed": 0.25, "blank_project": "blank.ini"}
//
// Every key may be left out; the quantities that need a missing one are left out of the
// summary, never given as 0. "filter_area_mm2" (the effective, particle-covered area) may
// stand instead of the diameter and wins over it. Without "fraction_analysed" the fraction
// is the active tiles' area over the filter area. "blank_project" is relative to the file;
// "blank_projects" (a list, relative in the same way) names the blanks of the detection
// limits, "recovery_file" (relative too) the spiked samples' recovery (Recovery.h), "truth"
// (relative too) the known particles the report validates its particles against (TruthFile.h).
#include <optional>
#include <string>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

struct SampleMetadata {
  std::optional<std::string> SampleName;
  std::optional<double> Volume;
  std::optional<std::string> VolumeUnit;  // L, mL, uL (µL) or m3 (m³)
  std::optional<double> FilterDiameterMm;
  std::optional<double> FilterAreaMm2;
  std::optional<double> FractionAnalysed;   // (0, 1]
  std::optional<std::string> BlankProject;  // as written in the file
  std::vector<std::string> BlankProjects;   // "blank_projects": the detection limits' blanks
  std::optional<std::string> RecoveryFile;  // "recovery_file": the spiked samples' table
  std::optional<std::string> TruthFile;     // "truth": the known particles of a validation
  std::string File;                         // where it was read from; empty when none
};

// "dir/P.ini" -> "dir/P.sample.json".
std::string SampleMetadataPath(const std::string& projectFile);

// Reads the text of a sidecar; `name` is the file the messages name. ConvertError for text
// that is no JSON object or a value of the wrong type, RangeError for a value outside its
// range or a key the file may not hold.
SampleMetadata ParseSampleMetadata(const std::string& text, const std::string& name);
// IoError naming the file when it cannot be read.
SampleMetadata ReadSampleMetadata(const std::string& path);
// The sidecar of a project when it exists, else no metadata.
SampleMetadata ReadSampleMetadataOf(const std::string& projectFile);

// Whether a sidecar's entry names its file whole ("/...", "\\...", "C:/..."), not relative
// to the sidecar's folder.
bool IsAbsoluteEntry(const std::string& entry);
// The path of an entry of the sidecar at sidecarPath.
std::string SidecarEntryPath(const std::string& sidecarPath, const std::string& entry);

// The blank project's path, relative names taken from the sidecar's folder.
std::optional<std::string> BlankProjectPath(const SampleMetadata& m);

// The "recovery_file" path, relative to the sidecar's folder.
std::optional<std::string> RecoveryFilePath(const SampleMetadata& m);

// The "blank_projects" paths, relative names taken from the sidecar's folder.
std::vector<std::string> BlankProjectPaths(const SampleMetadata& m);

// The "truth" path, relative to the sidecar's folder.
std::optional<std::string> TruthFilePath(const SampleMetadata& m);

// How the sidecar at sidecarPath names `file`: relative to its folder when the file lies in
// it or below it, so that the sample's folder can move as a whole; else the path as given.
std::string SidecarEntryFor(const std::string& sidecarPath, const std::string& file);

// The sidecar's text (UTF-8 JSON, keys in the order of the comment above, absent ones left
// out), as ParseSampleMetadata reads it back.
std::string SampleMetadataJson(const SampleMetadata& m);
// Writes it whole under a temporary name and renames it into place: a failure leaves the
// sidecar as it was. IoError naming the file.
void WriteSampleMetadata(const std::string& path, const SampleMetadata& m);

// The facts the summary computes with, each present only when what it needs is.
struct SampleQuantities {
  std::string SampleName;
  std::optional<double> VolumeL;        // sample volume in litres
  std::optional<double> FilterAreaMm2;  // from the area, else from the diameter
  double AnalysedAreaMm2 = 0;           // the measured pixels of the active tiles
  std::optional<double> Fraction;       // of the filter analysed
  bool FractionComputed = false;        // from the analysed area, not from the file
  // Why the area counts whole tiles (their machine data records no measured size); empty
  // when it is the measured pixels'.
  std::string AreaNote;
};

// A tile of the mosaic that the analysis took (every tile when ActiveTiles is not set).
bool IsActiveTile(const MosaicState& mosaic, const TileType& tile);

// The area on the filter in mm² of the measured pixels of the active tiles (as the converter
// recorded them in the machine data, padding left out), each FPAresolution² µm².
double ActiveTilesAreaMm2(const MosaicState& mosaic);
// The note of SampleQuantities::AreaNote: empty unless the tiles' machine data does not say
// what was measured, when the area counts FPAsize² pixels for each active tile.
std::string AnalysedAreaNote(const MosaicState& mosaic);

// fallbackName names a sample without "sample_name" (the project's base name). RangeError
// naming the sidecar when the analysed area is larger than the filter.
SampleQuantities QuantitiesOf(const SampleMetadata& m, const MosaicState& mosaic,
                              const std::string& fallbackName);

}  // namespace pelora
