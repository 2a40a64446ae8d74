// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/MachineData.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"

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

void ReadMeasuredPixels(MosaicState& mosaic, const std::vector<std::string>& lines,
                        const std::string& path) {
  std::string v, where;
  mosaic.Measured = {};
  mosaic.Measured.Unknown = true;
  if (FindValue(lines, "measuredtilepixels", true, v, &where)) {
    std::tie(mosaic.Measured.TileI, mosaic.Measured.TileJ) = ParseExtent(v, path, where);
    mosaic.Measured.Unknown = false;
  }
  if (FindValue(lines, "measuredimagepixels", true, v, &where)) {
    std::tie(mosaic.Measured.ImageI, mosaic.Measured.ImageJ) = ParseExtent(v, path, where);
    mosaic.Measured.Unknown = false;
  }
}

// The whole value of a line "Key=..." (a name may be longer than 20 characters), "" without one.
std::string WholeValue(const std::vector<std::string>& lines, const std::string& key) {
  const std::string prefix = ToLower(key) + "=";
  for (const auto& line : lines)
    if (ToLower(line).rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "";
}

void ReadOwner(MosaicState& mosaic, const std::vector<std::string>& lines,
               const std::string& path) {
  mosaic.MosaicName = WholeValue(lines, "MosaicName");
  mosaic.MosaicBands = 0;
  if (std::string b = WholeValue(lines, "Bands"); !b.empty())
    mosaic.MosaicBands =
        static_cast<int>(ParseInt(Trim(b), 1, 65535, FileMessage(path, "the band count (Bands=)")));
}

}  // namespace

void LoadMachineData(MosaicState& mosaic, const std::string& path) {
  const auto lines = ReadTextLines(path);
  std::string v, where;
  if (FindValue(lines, "machine", false, v)) mosaic.MachineType = v;
  if (FindValue(lines, "fpa", true, v, &where))
    mosaic.FPAsize = static_cast<std::uint8_t>(ParseInt(v, 1, 255, FileMessage(path, where)));
  if (FindValue(lines, "fpares", true, v, &where))
    mosaic.FPAresolution = static_cast<float>(CheckNonNegative(
        FiniteFloat(ParseFloat(v, FileMessage(path, where)), path, where), path, where));
  if (FindValue(lines, "raw", true, v)) mosaic.SpecFPArawMode = ToUpper(v);
  if (FindValue(lines, "conv", true, v)) mosaic.SpecFPAConvMode = ToUpper(v);
  if (FindValue(lines, "maxntiles", true, v, &where))
    mosaic.MaxNtiles = static_cast<std::uint16_t>(ParseInt(v, 0, 65535, FileMessage(path, where)));
  SetFPAsize(mosaic, mosaic.FPAsize);
  ReadMeasuredPixels(mosaic, lines, path);
  ReadOwner(mosaic, lines, path);
}

void LoadMeasuredPixels(MosaicState& mosaic, const std::string& path) {
  ReadMeasuredPixels(mosaic, ReadTextLines(path), path);
}

void WriteMachineData(const FormatSettings& format, const MosaicState& mosaic,
                      const std::string& path, MachineDataLines lines) {
  WriteFileAtomic(path, MachineDataText(format, mosaic, lines));
}

std::string MachineDataText(const FormatSettings& format, const MosaicState& mosaic,
                            MachineDataLines lines) {
  TextWriter w;
  w.Line("Machine=" + mosaic.MachineType);
  w.Line("FPAsize=" + std::to_string(mosaic.FPAsize));
  w.Line("FPAresolution=" + FormatFixed(mosaic.FPAresolution, 3, format.DecimalSeparator));
  w.Line("SpectroscopyRawDataMode=" + mosaic.SpecFPArawMode);
  if (lines != MachineDataLines::FirstFour)
    w.Line("SpectroscopyConvDataMode=" + mosaic.SpecFPAConvMode);
  if (lines == MachineDataLines::All) w.Line("MaxNtiles=" + std::to_string(mosaic.MaxNtiles));
  const MeasuredPixels& m = mosaic.Measured;
  const bool tile = m.TileI > 0 && m.TileJ > 0, image = m.ImageI > 0 && m.ImageJ > 0;
  if (tile) w.Line("MeasuredTilePixels=" + ExtentText(m.TileI, m.TileJ));
  if (image) w.Line("MeasuredImagePixels=" + ExtentText(m.ImageI, m.ImageJ));
  // Whole tiles are recorded too, so that a file without the lines is known to come from a
  // conversion that did not record them; such a file's tiles are passed on unrecorded.
  if (!tile && !image && !m.Unknown && mosaic.FPAsize > 0)
    w.Line("MeasuredTilePixels=" + ExtentText(mosaic.FPAsize, mosaic.FPAsize));
  if (!mosaic.MosaicName.empty()) w.Line("MosaicName=" + mosaic.MosaicName);
  if (mosaic.MosaicBands > 0) w.Line("Bands=" + std::to_string(mosaic.MosaicBands));
  return w.Encoded();
}

void CheckTileInMeasuredPixels(const MosaicState& mosaic, const TileType& tile) {
  const MeasuredPixels& m = mosaic.Measured;
  const int f = mosaic.FPAsize;
  auto refuse = [&](const std::string& why) {
    throw IoError(
        FileMessage(tile.FPAfileName, why + " (machine data " + mosaic.MachineDataFile + ")"));
  };
  if (m.TileI > f || m.TileJ > f)
    refuse("the machine data records " + ExtentText(m.TileI, m.TileJ) +
           " measured pixels of every tile, more than its FPA size " + std::to_string(f));
  const TileExtent e = MeasuredExtentOf(mosaic, tile);
  if (m.ImageI > 0 && m.ImageJ > 0 && (e.I == 0 || e.J == 0))
    refuse("tile " + std::to_string(tile.mTile) + ", " + std::to_string(tile.nTile) +
           " lies outside the " + ExtentText(m.ImageI, m.ImageJ) +
           " measured pixels that the machine data records: it is no tile of that image");
}

bool IsTileOfMosaic(const std::string& tileName, const std::string& mosaicName) {
  return tileName.rfind(mosaicName + "_", 0) == 0 && tileName.find("_xy_") != std::string::npos;
}

std::vector<std::string> TilesOfMachineData(const std::string& machineDataFile) {
  namespace fs = std::filesystem;
  MosaicState owner;
  ReadOwner(owner, ReadTextLines(machineDataFile), machineDataFile);
  const std::string folder = FolderOf(machineDataFile);
  std::vector<std::string> tiles;
  std::error_code ec;
  for (fs::directory_iterator
           it(folder.empty() ? fs::path(".") : platform::PathFromUtf8(folder), ec),
       end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = platform::Utf8FromPath(it->path().filename());
    if (ToLower(ExtensionOf(name)) != ".spe" || !it->is_regular_file(ec)) continue;
    if (owner.MosaicName.empty() || IsTileOfMosaic(name, owner.MosaicName)) tiles.push_back(name);
  }
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

void CheckTileFitsMachineData(const MosaicState& mosaic, const std::string& speFile) {
  const std::string& md = mosaic.MachineDataFile;
  const std::string name = FileNameOf(speFile);
  auto refuse = [&](const std::string& why) {
    throw IoError(FileMessage(speFile, why + " (machine data " + md + ")"));
  };
  if (!mosaic.MosaicName.empty() && !IsTileOfMosaic(name, mosaic.MosaicName))
    refuse("is not a tile of the mosaic '" + mosaic.MosaicName +
           "' that the machine data beside it describes: it belongs to another conversion");
  if (!FPAsizeValid(mosaic)) return;  // the tile load names the FPA size itself
  std::error_code ec;
  const std::uintmax_t speBytes = std::filesystem::file_size(platform::PathFromUtf8(speFile), ec);
  if (ec) return;  // the tile load names the missing file
  const std::string wno = ChangeExtension(speFile, "wno");
  const std::uintmax_t wnoBytes = std::filesystem::file_size(platform::PathFromUtf8(wno), ec);
  if (ec) return;  // the tile load says that the .spe and .wno files do not match
  const std::uintmax_t record = static_cast<std::uintmax_t>(mosaic.FPAsize) * mosaic.FPAsize * 4u;
  const std::uintmax_t wavenumbers = wnoBytes / 4;
  // A file shorter than one record is the tile load's to name.
  if (speBytes >= record && speBytes / record != wavenumbers) {
    std::string fits;
    for (int f : {16, 32, 64, 128})
      if (wavenumbers > 0 && speBytes / (static_cast<std::uintmax_t>(f) * f * 4u) == wavenumbers)
        fits = "; FPA size " + std::to_string(f) + " would fit them";
    refuse(std::to_string(speBytes) + " bytes are " + std::to_string(speBytes / record) +
           " band records of FPA size " + std::to_string(mosaic.FPAsize) + " (" +
           std::to_string(record) + " bytes each), but " + wno + " holds " +
           std::to_string(wavenumbers) + " wavenumbers: the FPAsize=" +
           std::to_string(mosaic.FPAsize) + " of the machine data does not fit the tile" + fits);
  }
  if (mosaic.MosaicBands > 0 &&
      static_cast<std::uintmax_t>(mosaic.MosaicBands) != speBytes / record)
    refuse("holds " + std::to_string(speBytes / record) + " bands where the machine data records " +
           std::to_string(mosaic.MosaicBands));
}

TileExtent MeasuredExtentOf(const MosaicState& mosaic, const TileType& tile) {
  const int f = mosaic.FPAsize;
  const MeasuredPixels& m = mosaic.Measured;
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
