#include "tiles/MachineData.h"

#include <algorithm>
#include <tuple>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {

namespace {

// The first line whose lower-case form holds the key, searched from the top; the
// value is the text after its first "=", at most 20 characters.
bool FindValue(const std::vector<std::string>& lines, const std::string& key, bool lowerValue,
               std::string& value, std::string* where = nullptr) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    std::string lower = ToLower(line);
    if (lower.find(key) == std::string::npos) continue;
    const std::string& from = lowerValue ? lower : line;
    auto eq = from.find('=');
    value = from.substr(eq == std::string::npos ? 0 : eq + 1, 20);
    if (where) *where = LineLabel(k) + " (" + Trim(line.substr(0, eq)) + ")";
    return true;
  }
  return false;
}

// "4 x 4": the i and the j extent.
std::pair<int, int> ParseExtent(const std::string& value, const std::string& path,
                                const std::string& where) {
  const auto x = ToLower(value).find('x');
  if (x == std::string::npos)
    throw ConvertError(
        FileMessage(path, where + ": '" + Trim(value) + "' is not two pixel counts as \"4 x 4\""));
  const auto count = [&](const std::string& text) {
    return static_cast<int>(ParseInt(Trim(text), 1, 65535, FileMessage(path, where)));
  };
  return {count(value.substr(0, x)), count(value.substr(x + 1))};
}

std::string ExtentText(int i, int j) {
  return std::to_string(i) + " x " + std::to_string(j);
}

void ReadMeasuredPixels(Workspace& ws, const std::vector<std::string>& lines,
                        const std::string& path) {
  std::string v, where;
  ws.Measured = {};
  ws.Measured.Unknown = true;
  if (FindValue(lines, "measuredtilepixels", true, v, &where)) {
    std::tie(ws.Measured.TileI, ws.Measured.TileJ) = ParseExtent(v, path, where);
    ws.Measured.Unknown = false;
  }
  if (FindValue(lines, "measuredimagepixels", true, v, &where)) {
    std::tie(ws.Measured.ImageI, ws.Measured.ImageJ) = ParseExtent(v, path, where);
    ws.Measured.Unknown = false;
  }
}

}  // namespace

void LoadMachineData(Workspace& ws, const std::string& path) {
  const auto lines = ReadTextLines(path);
  std::string v, where;
  if (FindValue(lines, "machine", false, v)) ws.MachineType = v;
  if (FindValue(lines, "fpa", true, v, &where))
    ws.FPAsize = static_cast<std::uint8_t>(ParseInt(v, 1, 255, FileMessage(path, where)));
  if (FindValue(lines, "fpares", true, v, &where))
    ws.FPAresolution = static_cast<float>(CheckNonNegative(
        FiniteFloat(ParseFloat(v, FileMessage(path, where)), path, where), path, where));
  if (FindValue(lines, "raw", true, v)) ws.SpecFPArawMode = ToUpper(v);
  if (FindValue(lines, "conv", true, v)) ws.SpecFPAConvMode = ToUpper(v);
  if (FindValue(lines, "maxntiles", true, v, &where))
    ws.MaxNtiles = static_cast<std::uint16_t>(ParseInt(v, 0, 65535, FileMessage(path, where)));
  SetFPAsize(ws, ws.FPAsize);
  ReadMeasuredPixels(ws, lines, path);
}

void LoadMeasuredPixels(Workspace& ws, const std::string& path) {
  ReadMeasuredPixels(ws, ReadTextLines(path), path);
}

void WriteMachineData(const Workspace& ws, const std::string& path, MachineDataLines lines) {
  TextWriter w;
  w.Line("Machine=" + ws.MachineType);
  w.Line("FPAsize=" + std::to_string(ws.FPAsize));
  w.Line("FPAresolution=" + FormatFixed(ws.FPAresolution, 3, ws.Format.DecimalSeparator));
  w.Line("SpectroscopyRawDataMode=" + ws.SpecFPArawMode);
  if (lines != MachineDataLines::FirstFour)
    w.Line("SpectroscopyConvDataMode=" + ws.SpecFPAConvMode);
  if (lines == MachineDataLines::All) w.Line("MaxNtiles=" + std::to_string(ws.MaxNtiles));
  const MeasuredPixels& m = ws.Measured;
  const bool tile = m.TileI > 0 && m.TileJ > 0, image = m.ImageI > 0 && m.ImageJ > 0;
  if (tile) w.Line("MeasuredTilePixels=" + ExtentText(m.TileI, m.TileJ));
  if (image) w.Line("MeasuredImagePixels=" + ExtentText(m.ImageI, m.ImageJ));
  // Whole tiles are recorded too, so that a file without the lines is known to come from a
  // conversion that did not record them; such a file's tiles are passed on unrecorded.
  if (!tile && !image && !m.Unknown && ws.FPAsize > 0)
    w.Line("MeasuredTilePixels=" + ExtentText(ws.FPAsize, ws.FPAsize));
  w.Save(path);
}

TileExtent MeasuredExtentOf(const Workspace& ws, const TileType& tile) {
  const int f = ws.FPAsize;
  const MeasuredPixels& m = ws.Measured;
  TileExtent e{f, f};
  if (m.TileI > 0 && m.TileJ > 0) e = {std::min(f, m.TileI), std::min(f, m.TileJ)};
  // The image's tiles are numbered from 0 by the converter that cut it.
  if (m.ImageI > 0 && m.ImageJ > 0) {
    e.I = std::clamp(m.ImageI - tile.mTile * f, 0, e.I);
    e.J = std::clamp(m.ImageJ - tile.nTile * f, 0, e.J);
  }
  return e;
}

}  // namespace pelora
