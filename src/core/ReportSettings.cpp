// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReportSettings.h"

#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"

namespace pelora {

namespace {

constexpr const char* kEdgesKey = "SizeClassEdgesUm";
constexpr const char* kRatioKey = "FibreRatio";

std::string Shown(double v) {
  return FormatGeneral(v, '.');
}

}  // namespace

void CheckSizeClassEdges(const std::vector<double>& edges, const std::string& field) {
  if (edges.empty()) throw RangeError(field + ": at least one edge is needed");
  if (edges.size() > kMaxSizeClassEdges)
    throw RangeError(field + ": " + std::to_string(edges.size()) + " edges, at most " +
                     std::to_string(kMaxSizeClassEdges) + " are taken");
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (!std::isfinite(edges[k]) || edges[k] <= 0)
      throw RangeError(field + ": " + Shown(edges[k]) + " is not above 0");
    if (k > 0 && edges[k] <= edges[k - 1])
      throw RangeError(field + ": the edges must ascend, and " + Shown(edges[k]) + " follows " +
                       Shown(edges[k - 1]));
  }
}

void CheckFibreRatio(double ratio, const std::string& field) {
  if (!std::isfinite(ratio) || ratio <= 1)
    throw RangeError(field + ": " + Shown(ratio) + " is not above 1");
}

std::vector<double> SizeEdgePreset(const std::string& name) {
  const std::string key = ToLower(Trim(name));
  if (key == "california") return {1, 20, 212, 500};
  if (key == "standard") return ReportSettings{}.sizeClassEdgesUm;
  return {};
}

std::vector<double> ParseSizeClassEdges(const std::string& text, const std::string& field) {
  if (std::vector<double> preset = SizeEdgePreset(text); !preset.empty()) return preset;
  std::vector<double> edges;
  std::string part;
  auto take = [&] {
    const std::string t = Trim(part);
    part.clear();
    if (t.empty()) return;
    // Only a decimal point: the comma separates the edges.
    if (t.find(',') != std::string::npos || !TryParseFloat(t))
      throw ConvertError(field + ": '" + t +
                         "' is not a number (nor a preset: " + kSizeEdgePresetNames + ")");
    edges.push_back(*TryParseFloat(t));
  };
  for (char c : text) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t')
      take();
    else
      part += c;
  }
  take();
  CheckSizeClassEdges(edges, field);
  return edges;
}

std::string FormatSizeClassEdges(const std::vector<double>& edges) {
  std::string text;
  for (std::size_t k = 0; k < edges.size(); ++k) text += (k ? "," : "") + Shown(edges[k]);
  return text;
}

double ParseFibreRatio(const std::string& text, char sep) {
  const double ratio = ParseFloatStrict(text, sep, kFibreRatioField);
  CheckFibreRatio(ratio);
  return ratio;
}

void CheckReportSettings(const ReportSettings& settings, const std::string& where) {
  try {
    CheckSizeClassEdges(settings.sizeClassEdgesUm);
    CheckFibreRatio(settings.fibreRatio);
  } catch (const RangeError& e) {
    throw RangeError(FileMessage(where, e.what()));
  }
}

std::string ReportSettingsFileName(const std::string& defaultsFileName) {
  return FolderOf(defaultsFileName) + kReportSettingsFileName;
}

ReportSettings ReadReportSettingsFile(const std::string& path) {
  ReportSettings settings;
  const std::vector<std::string> lines = ReadTextLines(path);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string line = Trim(lines[n]);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    const std::string where = "line " + std::to_string(n + 1) + ", " + key + ": ";
    try {
      if (key == kEdgesKey)
        settings.sizeClassEdgesUm = ParseSizeClassEdges(value);
      else if (key == kRatioKey)
        settings.fibreRatio = ParseFibreRatio(value, '.');
      else
        throw ConvertError("not a setting of the report");
    } catch (const ConvertError& e) {
      throw ConvertError(FileMessage(path, where + e.what()));
    } catch (const RangeError& e) {
      throw RangeError(FileMessage(path, where + e.what()));
    }
  }
  return settings;
}

void WriteReportSettingsFile(const std::string& path, const ReportSettings& settings) {
  CheckReportSettings(settings, path);
  TextWriter out;
  out.Line(std::string(kEdgesKey) + "=" + FormatSizeClassEdges(settings.sizeClassEdgesUm));
  out.Line(std::string(kRatioKey) + "=" + Shown(settings.fibreRatio));
  out.Save(path);
}

}  // namespace pelora
