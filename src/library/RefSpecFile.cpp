// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "library/RefSpecDerivatives.h"
#include "library/RefSpecGroups.h"

namespace pelora {

namespace {

constexpr std::size_t kNameChars = 70;

enum class ColumnKind { Wavenumber, Reference, Unnamed };

struct Column {
  ColumnKind kind = ColumnKind::Unnamed;
  std::size_t ref = 0;
};

std::string At(const std::string& fileName, std::size_t lineIndex, const std::string& what) {
  return FileMessage(fileName, "line " + std::to_string(lineIndex + 1) + ": " + what);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A finite number with a decimal point or comma; anything else names the line and the cell.
double NumberCell(const std::string& cell, const std::string& fileName, std::size_t line,
                  const std::string& what) {
  auto v = TryParseFloat(cell);
  if (!v || !std::isfinite(*v))
    throw ConvertError(At(fileName, line, what + ": '" + Trim(cell) + "' is not a number"));
  return *v;
}

// The layout of the header line, shared by the data rows and the key lines.
class Layout {
 public:
  Layout(const std::vector<std::string>& headerCells) {
    for (const auto& cell : headerCells) {
      Column c;
      if (IsWavenumberCell(cell)) {
        c.kind = ColumnKind::Wavenumber;
        ++wavenumberColumns_;
      } else if (!Trim(cell).empty()) {
        c.kind = ColumnKind::Reference;
        c.ref = names_.size();
        names_.push_back(cell);
      }
      columns_.push_back(c);
    }
  }
  const Column& Of(std::size_t col) const {
    static const Column unnamed;
    return col < columns_.size() ? columns_[col] : unnamed;
  }
  std::size_t References() const { return names_.size(); }
  // Cells up to and with the last column that the header names.
  std::size_t NamedColumns() const {
    std::size_t n = columns_.size();
    while (n > 0 && columns_[n - 1].kind == ColumnKind::Unnamed) --n;
    return n;
  }
  int WavenumberColumns() const { return wavenumberColumns_; }
  const std::string& Name(std::size_t ref) const { return names_[ref]; }

  // Calls take(ref, cell) for every reference's cell of a per-reference line; a cell
  // beyond the header's columns (or under an empty header cell) must be empty. A line
  // with fewer cells than the header reads the missing ones as empty cells.
  void ForEachReferenceCell(
      const std::string& line, const std::string& fileName, std::size_t lineIndex,
      const std::function<void(std::size_t, const std::string&)>& take) const {
    auto cells = SplitCells(line);
    std::vector<bool> seen(names_.size(), false);
    for (std::size_t col = 0; col < cells.size(); ++col) {
      const Column& c = Of(col);
      if (c.kind == ColumnKind::Reference) {
        seen[c.ref] = true;
        take(c.ref, cells[col]);
      } else if (c.kind == ColumnKind::Unnamed && !Trim(cells[col]).empty()) {
        throw IoError(At(fileName, lineIndex,
                         "cell " + std::to_string(col + 1) + " ('" + Trim(cells[col]) +
                             "') stands in a column that the header line does not name"));
      }
    }
    for (std::size_t r = 0; r < seen.size(); ++r)
      if (!seen[r]) take(r, std::string());
  }

 private:
  std::vector<Column> columns_;
  std::vector<std::string> names_;
  int wavenumberColumns_ = 0;
};

struct Points {
  std::vector<float> x;
  std::vector<float> y;
  std::vector<std::size_t> line;  // file line of each point, for messages
};

// Data rows: every non-empty cell under a reference adds one point at the row's
// wavenumber. Blank lines are skipped, so a blank line inside or after the table
// changes nothing, and an empty cell leaves no gap in the reference.
std::vector<Points> ReadDataRows(const std::vector<std::string>& lines, std::size_t header,
                                 const Layout& layout, const std::string& fileName,
                                 const RefSpecReadOptions& options) {
  std::vector<Points> points(layout.References());
  for (std::size_t li = header + 1; li < lines.size(); ++li) {
    const std::string& line = lines[li];
    if (IsBlank(line)) continue;
    auto cells = SplitCells(line);
    // A data row holds a cell, empty or not, under every named column: a row that stops
    // short is what a file cut off in the middle of a row leaves.
    if (cells.size() < layout.NamedColumns())
      throw IoError(
          At(fileName, li,
             "holds " + std::to_string(cells.size()) + " cells where the header line names " +
                 std::to_string(layout.NamedColumns()) + " columns; the file may be cut off here"));
    bool haveWaveNo = false;
    double waveNo = 0;
    for (std::size_t col = 0; col < cells.size(); ++col) {
      const std::string& cell = cells[col];
      bool empty = Trim(cell).empty();
      const Column& c = layout.Of(col);
      switch (c.kind) {
        case ColumnKind::Wavenumber:
          if (!empty) {
            waveNo = NumberCell(cell, fileName, li, "wavenumber");
            haveWaveNo = true;
          }
          break;
        case ColumnKind::Reference: {
          if (empty) break;
          if (!haveWaveNo)
            throw IoError(
                At(fileName, li,
                   "the value of '" + layout.Name(c.ref) + "' has no wavenumber before it"));
          double v = NumberCell(cell, fileName, li, "value of '" + layout.Name(c.ref) + "'");
          auto& p = points[c.ref];
          p.x.push_back(static_cast<float>(waveNo));
          p.y.push_back(ConvertRefSpecValue(v, options.RawMode, options.ConvMode));
          p.line.push_back(li);
          break;
        }
        case ColumnKind::Unnamed:
          if (!empty)
            throw IoError(At(fileName, li,
                             "cell " + std::to_string(col + 1) + " ('" + Trim(cell) +
                                 "') stands in a column that the header line does not name"));
          break;
      }
    }
  }
  return points;
}

// The matching and the derivatives need ascending wavenumbers. A reference written
// from high to low wavenumbers is turned round; one whose wavenumbers go back and
// forth or repeat cannot be matched and is refused.
void PutInAscendingOrder(Points& p, const std::string& name, const std::string& fileName) {
  std::size_t n = p.x.size();
  if (n >= 2 && p.x[1] < p.x[0]) {
    std::reverse(p.x.begin(), p.x.end());
    std::reverse(p.y.begin(), p.y.end());
    std::reverse(p.line.begin(), p.line.end());
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (!(p.x[k] > p.x[k - 1])) {
      std::size_t li = std::max(p.line[k], p.line[k - 1]);
      throw IoError(At(fileName, li,
                       "the wavenumbers of '" + name + "' do not run in one direction (" +
                           FormatGeneral(p.x[k - 1], '.') + " and " + FormatGeneral(p.x[k], '.') +
                           ")"));
    }
  }
}

int FirstLine(const std::vector<std::string>& lower, std::size_t end,
              const std::function<bool(const std::string&)>& match) {
  for (std::size_t i = 0; i < end; ++i)
    if (match(lower[i])) return static_cast<int>(i);
  return -1;
}

bool IsGroupLine(const std::string& l) {
  return Contains(l, "materialgroup") || (Contains(l, "material") && Contains(l, "group"));
}
bool IsCategoryLine(const std::string& l) {
  return Contains(l, "particlecategory") || (Contains(l, "particle") && Contains(l, "category"));
}
bool IsDensityLine(const std::string& l) {
  return Contains(l, "materialdensity") || (Contains(l, "material") && Contains(l, "density"));
}

float ReadThickness(const std::string& lower, std::size_t li, const std::string& fileName) {
  auto tab = lower.find('\t');
  if (tab == std::string::npos)
    throw ConvertError(
        At(fileName, li,
           "the \"ThicknessFractionOfMinorAxis=\" line must hold a tab after its value"));
  std::string before = lower.substr(0, tab);
  std::string text = before.substr(before.find('=') + 1, 6);
  auto v = TryParseFloat(text);
  if (!v || !std::isfinite(*v))
    throw ConvertError(
        At(fileName, li,
           "'" + Trim(text) + "' after \"ThicknessFractionOfMinorAxis=\" is not a number"));
  return static_cast<float>(*v);
}

// Pass of the per-reference keys: every line above the header is tested against
// every key, so one line may set several fields; a later line wins.
void ReadReferenceKeys(const std::vector<std::string>& lower, std::size_t header,
                       const Layout& layout, const std::string& fileName,
                       std::vector<RefSpecType>& refs, std::mt19937& colours) {
  std::uniform_int_distribution<int> component(0, 254);
  struct NumberKey {
    const char* key;
    std::function<float&(RefSpecType&)> field;
  };
  const NumberKey numberKeys[] = {
      {"1.rangehigh", [](RefSpecType& r) -> float& { return r.r[0][0]; }},
      {"1.rangelow", [](RefSpecType& r) -> float& { return r.r[0][1]; }},
      {"2.rangehigh", [](RefSpecType& r) -> float& { return r.r[1][0]; }},
      {"2.rangelow", [](RefSpecType& r) -> float& { return r.r[1][1]; }},
      {"1.probthreshold", [](RefSpecType& r) -> float& { return r.t[0]; }},
      {"2.probthreshold", [](RefSpecType& r) -> float& { return r.t[1]; }},
      {"3.probthreshold", [](RefSpecType& r) -> float& { return r.t[2]; }},
  };
  const char* colourKeys[] = {"rgb-red", "rgb-green", "rgb-blue"};

  for (std::size_t li = 0; li < header; ++li) {
    const std::string& l = lower[li];
    for (const auto& k : numberKeys) {
      if (!Contains(l, k.key)) continue;
      layout.ForEachReferenceCell(l, fileName, li, [&](std::size_t r, const std::string& cell) {
        k.field(refs[r]) =
            Trim(cell).empty()
                ? 0.f
                : static_cast<float>(NumberCell(
                      cell, fileName, li, std::string(k.key) + " of '" + layout.Name(r) + "'"));
      });
    }
    if (IsCategoryLine(l))
      layout.ForEachReferenceCell(l, fileName, li, [&](std::size_t r, const std::string& cell) {
        refs[r].MP = Trim(cell) == "mp";
      });
    if (IsDensityLine(l))
      layout.ForEachReferenceCell(l, fileName, li, [&](std::size_t r, const std::string& cell) {
        refs[r].Density = Trim(cell).empty()
                              ? 1.f
                              : static_cast<float>(NumberCell(
                                    cell, fileName, li, "density of '" + layout.Name(r) + "'"));
      });
    for (int c = 0; c < 3; ++c) {
      if (!Contains(l, colourKeys[c])) continue;
      layout.ForEachReferenceCell(l, fileName, li, [&](std::size_t r, const std::string& cell) {
        std::string t = Trim(cell);
        if (t.empty()) {
          refs[r].c[c] = static_cast<std::uint8_t>(component(colours));
          return;
        }
        auto v = TryParseInt(t);
        std::string what = std::string(colourKeys[c]) + " of '" + layout.Name(r) + "'";
        if (!v) throw ConvertError(At(fileName, li, what + ": '" + t + "' is not a whole number"));
        if (*v < 0 || *v > 255)
          throw RangeError(At(fileName, li, what + ": " + t + " is outside 0 to 255"));
        refs[r].c[c] = static_cast<std::uint8_t>(*v);
      });
    }
  }
}

}  // namespace

bool IsGroupCategoryOrDensityLine(const std::string& lower) {
  return IsGroupLine(lower) || IsCategoryLine(lower) || IsDensityLine(lower);
}

std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    if (tab == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

int FindRefSpecHeader(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (Contains(ToLower(lines[i]), "wavenumber\t")) return static_cast<int>(i);
  return -1;
}

bool IsWavenumberCell(const std::string& cell) {
  return ToLower(Trim(cell)) == "wavenumber";
}

std::string CutChars(const std::string& text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && chars++ == n) return text.substr(0, i);
  }
  return text;
}

float ConvertRefSpecValue(double v, const std::string& rawMode, const std::string& convMode) {
  bool fromTransmission = rawMode == "T" || rawMode == "%T";
  if (fromTransmission && v < 0) v = 0;
  if (rawMode == "A") {
    if (convMode == "T") v = std::pow(10.0, -v);
    if (convMode == "%T") v = 100.0 * std::pow(10.0, -v);
  }
  if (fromTransmission && convMode == "A") {
    // A transmission of 0 is total absorption: the guarded logarithm of the tile
    // conversions (7, or 9 from "%T"), not an absorbance of 0.
    double t = v > 0 ? v : 1e-7;
    v = rawMode == "T" ? -std::log10(t) : 2.0 - std::log10(t);
  }
  if (!(v > 0)) v = 0;
  return static_cast<float>(v);
}

std::string ReadRefSpecRawMode(const std::vector<std::string>& lines) {
  int header = FindRefSpecHeader(lines);
  std::size_t end = header < 0 ? lines.size() : static_cast<std::size_t>(header);
  for (std::size_t i = 0; i < end; ++i) {
    std::string l = ToLower(lines[i]);
    if (!Contains(l, "spectroscopymode=")) continue;
    // The value stands before the first tab; a line without tab is read whole.
    std::string before = lines[i].substr(0, lines[i].find('\t'));
    return ToUpper(Trim(before.substr(before.find('=') + 1, 2)));
  }
  return std::string();
}

RefSpecLibrary ReadRefSpecLines(const std::vector<std::string>& lines, const std::string& fileName,
                                const RefSpecReadOptions& options) {
  int headerIndex = FindRefSpecHeader(lines);
  if (headerIndex < 0)
    throw IoError(
        FileMessage(fileName, "no header line: no line holds \"Wavenumber\" followed by a tab"));
  std::size_t header = static_cast<std::size_t>(headerIndex);

  RefSpecLibrary lib;
  lib.RefSpecColumnNames = SplitCells(lines[header]);
  Layout layout(lib.RefSpecColumnNames);
  if (layout.WavenumberColumns() == 0)
    throw IoError(At(fileName, header, "the header line has no cell that reads \"Wavenumber\""));
  if (layout.References() == 0)
    throw IoError(At(fileName, header, "the header line names no reference spectrum"));

  auto points = ReadDataRows(lines, header, layout, fileName, options);
  lib.RefSpec.resize(layout.References());
  for (std::size_t r = 0; r < layout.References(); ++r) {
    RefSpecType& ref = lib.RefSpec[r];
    Points& p = points[r];
    ref.Heading = CutChars(layout.Name(r), kNameChars);
    if (p.x.empty())
      throw IoError(FileMessage(fileName, "reference '" + layout.Name(r) + "' has no values"));
    if (p.x.size() > 65535)
      throw RangeError(FileMessage(fileName, "reference '" + layout.Name(r) + "' has " +
                                                 std::to_string(p.x.size()) +
                                                 " points, more than 65535"));
    PutInAscendingOrder(p, layout.Name(r), fileName);
    ref.WaveNoCount = static_cast<std::uint16_t>(p.x.size());
    ref.WaveNoR = p.x;
    ref.wR.assign(p.x.size(), {0.f, 0.f, 0.f});
    for (std::size_t k = 0; k < p.y.size(); ++k) ref.wR[k][0] = p.y[k];
    ref.wLow = ref.WaveNoR.front();
    ref.wHigh = ref.WaveNoR.back();
  }

  std::vector<std::string> lower(lines.begin(), lines.begin() + header);
  for (auto& l : lower) l = ToLower(l);

  // Groups, the thickness and the mode take the first line that holds their key.
  int groupLine = FirstLine(lower, header, IsGroupLine);
  if (groupLine >= 0)
    layout.ForEachReferenceCell(lower[groupLine], fileName, groupLine,
                                [&](std::size_t r, const std::string& cell) {
                                  std::string g = Trim(cell);
                                  if (!g.empty()) lib.RefSpec[r].Group = CutChars(g, kNameChars);
                                });
  int thicknessLine = FirstLine(lower, header, [](const std::string& l) {
    return Contains(l, "thicknessfractionofminoraxis=");
  });
  if (thicknessLine >= 0)
    lib.ThicknessFractionOfMinorAxis = ReadThickness(lower[thicknessLine], thicknessLine, fileName);

  for (std::size_t r = 0; r < lib.RefSpec.size(); ++r)
    MakeRefSpecDerivatives(lib.RefSpec, r, options.DerivativeWidth, false);
  if (options.Include2ndDerivative && !lib.RefSpec.empty())
    MakeRefSpecDerivatives(lib.RefSpec, lib.RefSpec.size() - 1, options.DerivativeWidth, true);

  std::mt19937 colours(options.ColourSeed ? options.ColourSeed : std::random_device{}());
  ReadReferenceKeys(lower, header, layout, fileName, lib.RefSpec, colours);

  for (auto& ref : lib.RefSpec)
    for (int k = 0; k < 2; ++k) ref.ra[k] = ref.r[k][0] > 0 && ref.r[k][1] > 0;
  lib.RefSpecGroup = BuildRefSpecGroups(lib.RefSpec);
  return lib;
}

RefSpecLibrary ReadRefSpecText(const std::string& bytes, const std::string& fileName,
                               const RefSpecReadOptions& options) {
  return ReadRefSpecLines(SplitLines(DecodeText(bytes)), fileName, options);
}

}  // namespace pelora
