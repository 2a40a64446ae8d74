// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectFileReader.h"

#include "core/Map2D.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "project/ProjectFile.h"

namespace pelora {

namespace {

// Walks the lines of one section. In a required section the end of the file is an
// error; in an optional one each value is read only while lines are left.
class SectionCursor {
 public:
  SectionCursor(const std::string& file, const std::vector<std::string>& lines)
      : file_(file), lines_(lines) {}

  // Searches from the top; false when the marker is not there.
  bool Find(const char* marker, bool required) {
    marker_ = marker;
    const std::string wanted = ToLower(marker);
    for (std::size_t k = 0; k < lines_.size(); ++k)
      if (ToLower(lines_[k]) == wanted) {
        pos_ = k + 1;
        return true;
      }
    pos_ = lines_.size();
    if (required)
      throw IoError(FileMessage(file_, "the required section " + marker_ + " is missing"));
    return false;
  }
  bool AtEnd() const { return pos_ >= lines_.size(); }
  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return lines_.size() - pos_; }
  // A count of values that the rest of the file cannot hold is a file that ends early.
  void NeedLines(std::size_t count) const {
    if (count > Left())
      throw IoError(FileMessage(file_, "the file ends inside the required section " + marker_));
  }

  std::string Text() {
    if (AtEnd())
      throw IoError(FileMessage(file_, "the file ends inside the required section " + marker_));
    return lines_[pos_++];
  }
  // Leading blanks skipped, a sign and digits, the rest of the line ignored.
  long long Integer(long long lo, long long hi) {
    std::size_t line = pos_ + 1;
    std::string text = Text();
    std::size_t a = 0;
    while (a < text.size() && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    if (a < text.size() && text[a] == '+') ++a;
    long long v = 0;
    auto r = std::from_chars(text.data() + a, text.data() + text.size(), v);
    if (r.ec != std::errc())
      throw ConvertError(Where(line) + "'" + text + "' is not a valid integer");
    if (v < lo || v > hi)
      throw RangeError(Where(line) + std::to_string(v) + " is outside " + std::to_string(lo) +
                       " to " + std::to_string(hi));
    return v;
  }
  // A number that must be finite and fit a Single, as every real of the file is stored.
  float Real() {
    std::size_t line = pos_ + 1;
    std::string text = Text();
    auto v = ParseLeadingFloat(text);
    if (!v) throw ConvertError(Where(line) + "'" + text + "' is not a valid number");
    return FiniteFloat(*v, file_, LineWhat(line));
  }
  bool Option() { return ToLower(Text()) == "true"; }
  std::string LineWhat(std::size_t line) const {
    return "line " + std::to_string(line) + " (" + marker_ + ")";
  }
  std::string Label(std::size_t line) const { return FileMessage(file_, LineWhat(line)); }
  std::string Where(std::size_t line) const { return Label(line) + ": "; }
  std::string NextLabel() const { return Label(pos_ + 1); }

 private:
  const std::string& file_;
  const std::vector<std::string>& lines_;
  std::size_t pos_ = 0;
  std::string marker_;
};

// An optional section: each value only while the file has lines left.
template <typename F>
void Optional(SectionCursor& c, const char* marker, F&& readValues) {
  c.Find(marker, false);
  readValues();
}

template <typename T>
void OptionalInt(SectionCursor& c, T& target, long long lo, long long hi) {
  if (!c.AtEnd()) target = static_cast<T>(c.Integer(lo, hi));
}
void OptionalReal(SectionCursor& c, float& target) {
  if (!c.AtEnd()) target = c.Real();
}
void OptionalOption(SectionCursor& c, bool& target) {
  if (!c.AtEnd()) target = c.Option();
}

}  // namespace

float ParsePixelSize(const std::string& line, char decimalSeparator, const std::string& what) {
  auto eq = line.find('=');
  std::string text = (eq == std::string::npos ? line : line.substr(eq + 1)).substr(0, 6);
  const char other = decimalSeparator == ',' ? '.' : ',';
  for (char& ch : text)
    if (ch == other) ch = decimalSeparator;
  return static_cast<float>(ParseFloatStrict(text, decimalSeparator, what));
}

ProjectData ParseProjectFile(const std::string& fileName, const std::vector<std::string>& lines,
                             const AnalysisSettings& current, char decimalSeparator) {
  ProjectData d;
  d.Settings = current;
  AnalysisSettings& s = d.Settings;
  SectionCursor c(fileName, lines);

  c.Find(marker::MachineType, true);
  d.MachineType = c.Text();
  c.Find(marker::FPRresolution, true);
  {
    const std::string where = c.NextLabel();
    const std::string line = c.LineWhat(c.Pos() + 1);
    d.FPAresolution = static_cast<float>(
        CheckNonNegative(ParsePixelSize(c.Text(), decimalSeparator, where), fileName, line));
  }
  c.Find(marker::FPAsize, true);
  {
    const std::string where = c.LineWhat(c.Pos() + 1);
    d.FPAsize = static_cast<int>(c.Integer(0, 255));
    if (d.FPAsize != 16 && d.FPAsize != 32 && d.FPAsize != 64 && d.FPAsize != 128)
      throw RangeError(FileMessage(fileName, where + ": " + std::to_string(d.FPAsize) +
                                                 " is not an FPA size of 16, 32, 64 or 128"));
  }
  c.Find(marker::SpecFPArawMode, true);
  d.SpecFPArawMode = c.Text();
  c.Find(marker::SpecFPAConvMode, true);
  d.SpecFPAConvMode = c.Text();

  Optional(c, marker::WidthOfArrayToCreateDerivatives, [&] {
    if (c.AtEnd()) return;
    const std::string where = c.LineWhat(c.Pos() + 1);
    OptionalInt(c, s.WidthOfArrayToCreateDerivatives, 0, 255);
    if (!DerivativeWidthValid(s.WidthOfArrayToCreateDerivatives))
      throw RangeError(FileMessage(fileName, where + ": " +
                                                 std::to_string(s.WidthOfArrayToCreateDerivatives) +
                                                 " is not an odd number from 3 to 99"));
  });
  Optional(c, marker::PearsonsCorrelationWeights, [&] {
    for (auto& order : s.PearsonsCorrelationWeights)
      for (auto& w : order) OptionalInt(c, w, 0, 255);
  });
  Optional(c, marker::CorrelationThresholds, [&] {
    for (auto& row : s.CorrelationThresholds)
      for (auto& t : row) OptionalReal(c, t);
  });
  Optional(c, marker::CO2boundaries, [&] {
    for (auto& v : s.CO2boundaries) OptionalReal(c, v);
  });
  Optional(c, marker::NoiseBoundaries, [&] {
    for (auto& v : s.NoiseBoundaries) OptionalReal(c, v);
  });
  Optional(c, marker::MaxSignalRange, [&] {
    for (auto& v : s.MaxSignalRange) OptionalReal(c, v);
  });
  Optional(c, marker::NoiseToMaxSignal, [&] { OptionalReal(c, s.NoiseToMaxSignal); });
  Optional(c, marker::Include2ndDerivative, [&] { OptionalOption(c, s.Include2ndDerivative); });
  Optional(c, marker::SuppressNegativeCorrelation,
           [&] { OptionalOption(c, s.SuppressNegativeCorrelation); });
  Optional(c, marker::ExcludeCO2, [&] { OptionalOption(c, s.ExcludeCO2); });
  Optional(c, marker::JoinParticlesInGroups, [&] { OptionalOption(c, s.JoinParticlesInGroups); });
  Optional(c, marker::FillParticleBoundaries, [&] { OptionalOption(c, s.FillParticleBoundaries); });
  Optional(c, marker::MakeSP1whileConvert, [&] { OptionalOption(c, s.MakeSP1whileConvert); });
  Optional(c, marker::MakeSP2whileConvert, [&] { OptionalOption(c, s.MakeSP2whileConvert); });
  Optional(c, marker::IgnoreSmallMPs, [&] { OptionalInt(c, s.IgnoreSmallMPs, 0, 255); });
  Optional(c, marker::HeatMapBoundaryMinScore, [&] { OptionalReal(c, s.HeatMapBoundaryMinScore); });
  Optional(c, marker::HeatMapBoundaryMaxScore, [&] { OptionalReal(c, s.HeatMapBoundaryMaxScore); });

  c.Find(marker::SpecRefRawMode, true);
  d.SpecRefRawMode = c.Text();
  c.Find(marker::SpecRefConvMode, true);
  d.SpecRefConvMode = c.Text();

  c.Find(marker::nFPAtile, true);
  // The count less one; a project always holds at least one tile.
  const long long tileCount = c.Integer(0, 65534) + 1;
  c.Find(marker::FPAtiles, true);
  c.NeedLines(static_cast<std::size_t>(tileCount) * 5);
  d.FPAtiles.resize(static_cast<std::size_t>(tileCount));
  // The places of the tiles are fields of this file: a place that cannot be is named
  // here, with the line that holds it, not later as a fault of the tile.
  std::vector<std::string> tilePlaces;
  const auto tileLabel = [&](std::size_t k) {
    const TileType& t = d.FPAtiles[k];
    return tilePlaces[k] + ": tile " + std::to_string(k + 1) + " ('" + t.FPAfileName + "') at [" +
           std::to_string(t.iZero) + "][" + std::to_string(t.jZero) + "]";
  };
  for (TileType& t : d.FPAtiles) {
    t.FPAfileName = c.Text();
    tilePlaces.push_back(c.Label(c.Pos() + 1));
    t.iZero = static_cast<std::uint16_t>(c.Integer(0, 65535));
    t.jZero = static_cast<std::uint16_t>(c.Integer(0, 65535));
    t.mTile = static_cast<std::uint16_t>(c.Integer(0, 65535));
    t.nTile = static_cast<std::uint16_t>(c.Integer(0, 65535));
    if (d.FPAsize > 0 && (t.iZero % d.FPAsize != 0 || t.jZero % d.FPAsize != 0))
      throw RangeError(tileLabel(tilePlaces.size() - 1) + " is not on the grid of FPA size " +
                       std::to_string(d.FPAsize));
  }
  std::map<std::pair<int, int>, std::size_t> placed;
  for (std::size_t k = 0; k < d.FPAtiles.size(); ++k) {
    const auto [at, fresh] =
        placed.emplace(std::pair<int, int>(d.FPAtiles[k].iZero, d.FPAtiles[k].jZero), k);
    if (!fresh)
      throw RangeError(tileLabel(k) + " stands where tile " + std::to_string(at->second + 1) +
                       " ('" + d.FPAtiles[at->second].FPAfileName + "') stands");
  }

  c.Find(marker::RefSpecFile, true);
  d.RefSpecFile = c.Text();
  d.LinesAfterRefSpecFile.assign(lines.begin() + static_cast<std::ptrdiff_t>(c.Pos()), lines.end());

  c.Find(marker::mnTileMin, true);
  d.mTileMin = static_cast<std::int32_t>(c.Integer(INT32_MIN, INT32_MAX));
  d.nTileMin = static_cast<std::int32_t>(c.Integer(INT32_MIN, INT32_MAX));
  c.Find(marker::MosaicMax, true);
  // A map is at most 65535 pixels a side, as the converters and the tile places allow.
  d.MosaicMaxM = static_cast<std::int32_t>(c.Integer(0, 65535));
  d.MosaicMaxN = static_cast<std::int32_t>(c.Integer(0, 65535));
  // The map is the square that the tiles span; a larger one can only come from a
  // damaged file, and its maps would be allocated before any tile is read.
  int reach = 0;
  for (const TileType& t : d.FPAtiles)
    reach = std::max({reach, t.iZero + d.FPAsize, t.jZero + d.FPAsize});
  if (d.MosaicMaxM > reach || d.MosaicMaxN > reach)
    throw RangeError(c.Label(d.MosaicMaxM > reach ? c.Pos() - 1 : c.Pos()) + ": a map of " +
                     std::to_string(d.MosaicMaxM) + " x " + std::to_string(d.MosaicMaxN) +
                     " pixels is larger than the " + std::to_string(reach) + " x " +
                     std::to_string(reach) + " that its tiles reach");
  for (std::size_t k = 0; k < d.FPAtiles.size(); ++k) {
    const TileType& t = d.FPAtiles[k];
    if (t.iZero + d.FPAsize > d.MosaicMaxM || t.jZero + d.FPAsize > d.MosaicMaxN)
      throw RangeError(tileLabel(k) + " lies outside the map of " + std::to_string(d.MosaicMaxM) +
                       " x " + std::to_string(d.MosaicMaxN) + " pixels that " +
                       c.LineWhat(c.Pos() - 1) + " gives");
  }
  if (static_cast<long long>(d.MosaicMaxM) * d.MosaicMaxN > kMaxMapPixels)
    throw RangeError(c.Label(c.Pos()) + ": a map of " + std::to_string(d.MosaicMaxM) + " x " +
                     std::to_string(d.MosaicMaxN) + " pixels is larger than the " +
                     std::to_string(kMaxMapPixels) + " pixels the program takes");
  c.Find(marker::RefSpectraCount, true);
  d.RefSpectraCount = static_cast<std::uint32_t>(c.Integer(0, UINT32_MAX));
  c.Find(marker::ProbWeights, true);
  for (auto& row : d.ProbWeights)
    for (auto& w : row) w = c.Real();
  c.Find(marker::ProbFiles, true);
  c.NeedLines(d.RefSpectraCount);
  d.ProbFiles.resize(d.RefSpectraCount);
  for (auto& name : d.ProbFiles) name = c.Text();
  c.Find(marker::UseAllSpectraRange, true);
  d.UseAllSpectraRange = c.Text() == "true";
  return d;
}

ProjectData ReadProjectFile(const std::string& path, const AnalysisSettings& current,
                            char decimalSeparator) {
  return ParseProjectFile(path, ReadTextLines(path), current, decimalSeparator);
}

}  // namespace pelora
