// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a sample report sorts its particles: size classes by the longest dimension, and
// the length-to-width ratio from which a particle counts as a fibre. They live beside
// the user defaults file, in a text file of their own, because the defaults record has
// a fixed size of 100 bytes:
//
//   SizeClassEdgesUm=10,20,50,100,200,500,1000,5000
//   FibreRatio=3
#include <string>
#include <vector>

namespace pelora {

struct ReportSettings {
  // Strictly increasing, above 0: n edges make n + 1 classes (below the first, between
  // two neighbours, from the last up).
  std::vector<double> sizeClassEdgesUm{10, 20, 50, 100, 200, 500, 1000, 5000};
  // A particle whose length is at least this many times its width is a fibre; above 1.
  double fibreRatio = 3;

  bool operator==(const ReportSettings&) const = default;
};

constexpr const char* kReportSettingsFileName = "UserReport.ini";
constexpr std::size_t kMaxSizeClassEdges = 64;

constexpr const char* kSizeClassEdgesField = "Size class edges (\u00b5m)";
constexpr const char* kFibreRatioField = "Fibre ratio";

// The rules above, the one check of them for the options window, the settings file, the
// command line and the report itself: RangeError starting with `field` (the field, option
// or file the value came from).
void CheckSizeClassEdges(const std::vector<double>& edges,
                         const std::string& field = kSizeClassEdgesField);
void CheckFibreRatio(double ratio, const std::string& field = kFibreRatioField);

// The named sets of edges: "california" (1, 20, 212, 500: the classes of California's
// drinking-water monitoring, the last from 500 µm up) and "standard" (the defaults above). Empty
// for any other name; case is ignored.
std::vector<double> SizeEdgePreset(const std::string& name);
constexpr const char* kSizeEdgePresetNames = "california, standard";

// "10, 20, 50": numbers with a decimal point, between them commas (or semicolons or
// blanks), or the name of a preset. ConvertError for a part that is not a number, RangeError for an
// edge that is not above 0 or not above the one before it, for no edge or too many; each message
// names the field and the value.
std::vector<double> ParseSizeClassEdges(const std::string& text,
                                        const std::string& field = kSizeClassEdgesField);
// "10,20,50" (general form, decimal point), as ParseSizeClassEdges reads it back.
std::string FormatSizeClassEdges(const std::vector<double>& edges);
// The ratio in the user's decimal separator; ConvertError for text, RangeError for a
// value that is not above 1.
double ParseFibreRatio(const std::string& text, char sep);
// RangeError naming `where` when the edges or the ratio break the rules above.
void CheckReportSettings(const ReportSettings& settings, const std::string& where);

// The file beside the user defaults file `defaultsFileName`.
std::string ReportSettingsFileName(const std::string& defaultsFileName);
// A missing key keeps its default; IoError when the file cannot be read, an error
// naming the file, the line and the value for a value that breaks the rules.
ReportSettings ReadReportSettingsFile(const std::string& path);
// Written whole (Windows-1252, CR LF) under a temporary name and renamed into place.
void WriteReportSettingsFile(const std::string& path, const ReportSettings& settings);

}  // namespace pelora
