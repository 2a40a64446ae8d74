// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SingleSpectrumReaders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Checks.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "import/JcampText.h"

namespace pelora {

DxEntryError::DxEntryError(const std::string& fileName, const std::string& label,
                           const std::string& value)
    : ConvertError(FileMessage(fileName, label + ": The .dx file had an invalid entry. " + value +
                                             " should be a real number")),
      text_("The .dx file had an invalid entry. " + value + " should be a real number") {}

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

std::string LineWhat(const std::string& fileName, std::size_t lineIndex) {
  return FileMessage(fileName, "line " + std::to_string(lineIndex + 1));
}

// Exports often run from 4000 down; the matching needs them ascending.
void PutInAscendingOrder(SingleSpectrumData& d, const std::string& fileName) {
  if (d.WaveNo.empty()) throw ConvertError(FileMessage(fileName, "holds no spectrum points"));
  if (d.WaveNo.size() >= 2 && d.WaveNo.front() > d.WaveNo.back()) {
    std::reverse(d.WaveNo.begin(), d.WaveNo.end());
    std::reverse(d.Values.begin(), d.Values.end());
  }
  for (std::size_t i = 0; i < d.WaveNo.size(); ++i) {
    if (!std::isfinite(d.WaveNo[i]))
      throw ConvertError(
          FileMessage(fileName, "point " + std::to_string(i + 1) + " has no finite wavenumber"));
    if (i > 0 && !(d.WaveNo[i] > d.WaveNo[i - 1]))
      throw ConvertError(FileMessage(
          fileName,
          "the wavenumbers neither ascend nor descend (point " + std::to_string(i + 1) + ")"));
  }
}

bool IsBlankLine(const std::string& s) {
  return Trim(s).empty();
}

std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t a = 0;
  for (;;) {
    auto b = s.find(sep, a);
    out.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
    if (b == std::string::npos) break;
    a = b + 1;
  }
  return out;
}

double DxReal(const std::vector<std::string>& lines, const std::string& label,
              const std::string& fileName) {
  std::string v = RequiredLabelValue(lines, label, 14, fileName);
  auto d = TryParseFloat(v);
  if (!d || !std::isfinite(*d)) throw DxEntryError(fileName, label, v);
  return *d;
}

// One data line, its separators already those of `decimalSeparator`: the wavenumber and
// the value of its first two fields. `original` is the line as the file holds it.
void AppendPoint(SingleSpectrumData& d, const std::string& line, char fieldSep,
                 char decimalSeparator, const std::string& original, const std::string& fileName,
                 std::size_t k) {
  auto fields = SplitAt(line, fieldSep);
  if (fields.size() < 2)
    throw ConvertError(LineWhat(fileName, k) + ": '" + original +
                       "' does not hold a wavenumber and a value");
  // "nan" and "inf" read as numbers, but no point of a spectrum can be matched with them.
  const std::string where = LineLabel(k);
  d.WaveNo.push_back(FiniteFloat(
      ParseFloatStrict(fields[0], decimalSeparator, LineWhat(fileName, k)), fileName, where));
  d.Values.push_back(FiniteFloat(
      ParseFloatStrict(fields[1], decimalSeparator, LineWhat(fileName, k)), fileName, where));
}

}  // namespace

SingleSpectrumData ParseSingleSpectrumCsv(const std::vector<std::string>& lines,
                                          char decimalSeparator, const std::string& fileName) {
  SingleSpectrumData d;
  const char fieldSep = CsvSeparator(decimalSeparator);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (IsBlankLine(lines[k])) continue;
    std::string line = lines[k];
    if (decimalSeparator == '.') {
      // A semicolon file written on a decimal-comma system.
      if (line.find(';') != std::string::npos)
        for (char& c : line) c = c == ',' ? '.' : c == ';' ? ',' : c;
    } else if (line.find(',') == std::string::npos) {
      for (char& c : line)
        if (c == '.') c = ',';
    }
    AppendPoint(d, line, fieldSep, decimalSeparator, lines[k], fileName, k);
  }
  PutInAscendingOrder(d, fileName);
  return d;
}

SingleSpectrumData ParseSingleSpectrumDx(const std::vector<std::string>& lines,
                                         const std::string& fileName) {
  const double firstX = DxReal(lines, "##FIRSTX", fileName);
  const double lastX = DxReal(lines, "##LASTX", fileName);
  const double deltaX = DxReal(lines, "##DELTAX", fileName);
  const long long nPoints = ParseInt(RequiredLabelValue(lines, "##NPOINTS", 14, fileName), 1, 65535,
                                     FileMessage(fileName, "##NPOINTS"));
  const double yFactor =
      CheckNonZero(ParseFloat(RequiredLabelValue(lines, "##YFACTOR", 14, fileName),
                              FileMessage(fileName, "##YFACTOR")),
                   fileName, "##YFACTOR");
  auto unitsLine = FindLabelLine(lines, "##YUNITS");
  std::string units = unitsLine ? LabelValue(lines[*unitsLine], 20) : std::string();

  auto xy = FindLabelLine(lines, "##XYDATA");
  if (!xy) throw ConvertError(FileMessage(fileName, "no line holds the label \"##XYDATA\""));
  std::vector<double> ordinates;
  ordinates.reserve(static_cast<std::size_t>(nPoints));
  std::size_t k = *xy + 1;
  for (; k < lines.size(); ++k) {
    if (lines[k].find("##END=") != std::string::npos) break;
    if (lines[k].find("##") != std::string::npos) continue;
    AppendOrdinates(lines[k], ordinates, fileName, k + 1);
    if (ordinates.size() > static_cast<std::size_t>(nPoints))
      throw ConvertError(
          FileMessage(fileName, "holds more values than ##NPOINTS=" + std::to_string(nPoints) +
                                    " (line " + std::to_string(k + 1) + ")"));
  }
  if (k >= lines.size())
    throw IoError(FileMessage(fileName, "the data end without a \"##END=\" line"));
  if (ordinates.size() != static_cast<std::size_t>(nPoints))
    throw ConvertError(FileMessage(fileName, "holds " + std::to_string(ordinates.size()) +
                                                 " values where ##NPOINTS says " +
                                                 std::to_string(nPoints)));

  SingleSpectrumData d;
  d.RawMode = units.find("ABS") != std::string::npos ? "A" : "T";
  const bool descending = lastX < firstX;
  const auto n = static_cast<std::size_t>(nPoints);
  d.WaveNo.resize(n);
  d.Values.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double steps = descending ? static_cast<double>(n - 1 - i) : static_cast<double>(i);
    const double x = firstX + steps * deltaX, y = ordinates[i] * yFactor;
    if (!(std::fabs(x) <= kFloatMax))
      FiniteFloat(x, fileName, "the wavenumber of point " + std::to_string(i + 1));
    if (!(std::fabs(y) <= kFloatMax))
      FiniteFloat(y, fileName, "value " + std::to_string(i + 1) + " of ##XYDATA times ##YFACTOR");
    d.WaveNo[i] = static_cast<float>(x);
    d.Values[descending ? n - 1 - i : i] = static_cast<float>(y);
  }
  PutInAscendingOrder(d, fileName);
  return d;
}

SingleSpectrumData ParseSingleSpectrumJcm(const std::vector<std::string>& lines,
                                          char decimalSeparator, const std::string& fileName) {
  auto xy = FindLabelLine(lines, "##XYDATA");
  if (!xy) throw ConvertError(FileMessage(fileName, "no line holds the label \"##XYDATA\""));
  SingleSpectrumData d;
  std::size_t k = *xy + 1;
  for (; k < lines.size(); ++k) {
    if (lines[k].find("##END") != std::string::npos) break;
    if (IsBlankLine(lines[k])) continue;
    std::string line = lines[k];
    const char other = decimalSeparator == ',' ? '.' : ',';
    for (char& c : line)
      if (c == other) c = decimalSeparator;
    AppendPoint(d, line, '\t', decimalSeparator, lines[k], fileName, k);
  }
  if (k >= lines.size())
    throw IoError(FileMessage(fileName, "the data end without a \"##END\" line"));
  PutInAscendingOrder(d, fileName);
  return d;
}

SingleSpectrumData ReadSingleSpectrumCsv(const std::string& path, char decimalSeparator) {
  return ParseSingleSpectrumCsv(ReadTextLines(path), decimalSeparator, path);
}
SingleSpectrumData ReadSingleSpectrumDx(const std::string& path) {
  return ParseSingleSpectrumDx(ReadTextLines(path), path);
}
SingleSpectrumData ReadSingleSpectrumJcm(const std::string& path, char decimalSeparator) {
  return ParseSingleSpectrumJcm(ReadTextLines(path), decimalSeparator, path);
}

std::string SingleSpectrumFilter(SingleSpectrumFormat format) {
  switch (format) {
    case SingleSpectrumFormat::Csv:
      return "Single spectrum for database match (*.csv)|*.CSV|Any file (*.*)|*.*";
    case SingleSpectrumFormat::Dx:
      return "Single spectrum for database match (*.dx)|*.DX|Any file (*.*)|*.*";
    case SingleSpectrumFormat::Jcm:
      break;
  }
  return "Single spectrum for database match (*.jcm)|*.JCM|Any file (*.*)|*.*";
}

SingleSpectrumData ReadSingleSpectrum(const std::string& path, SingleSpectrumFormat format,
                                      char decimalSeparator) {
  switch (format) {
    case SingleSpectrumFormat::Csv:
      return ReadSingleSpectrumCsv(path, decimalSeparator);
    case SingleSpectrumFormat::Dx:
      return ReadSingleSpectrumDx(path);
    case SingleSpectrumFormat::Jcm:
      break;
  }
  return ReadSingleSpectrumJcm(path, decimalSeparator);
}

}  // namespace pelora
