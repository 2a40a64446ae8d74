// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/BrukerReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "import/ConversionFiles.h"
#include "import/InstrumentImage.h"
#include "import/JcampText.h"
#include "import/SingleSpectrumReaders.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace pelora {

DxTileNumbers ParseDxTileNumbers(const std::string& path) {
  const std::string name = FileNameOf(path);
  auto bad = [&](const std::string& why) {
    return ConvertError(FileMessage(path, why + "; a Bruker tile is named <prefix>_<m>_<n>.dx"));
  };
  if (name.size() < 3 || ToLower(name.substr(name.size() - 3)) != ".dx")
    throw bad("the name does not end in \".dx\"");
  const std::string stem = name.substr(0, name.size() - 3);
  const auto last = stem.rfind('_');
  if (last == std::string::npos || last == 0) throw bad("the name holds no two tile numbers");
  const auto before = stem.rfind('_', last - 1);
  if (before == std::string::npos) throw bad("the name holds no two tile numbers");
  auto number = [&](const std::string& text, const char* which) {
    auto v = TryParseInt(text);
    if (!v || text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw bad(std::string("the ") + which + " tile number '" + text + "' is not a whole number");
    if (*v > 65535)
      throw RangeError(
          FileMessage(path, std::string("the ") + which + " tile number is above 65535"));
    return static_cast<int>(*v);
  };
  DxTileNumbers t;
  t.m = number(stem.substr(before + 1, last - before - 1), "first");
  t.n = number(stem.substr(last + 1), "second");
  return t;
}

namespace {

double DxTileReal(const std::vector<std::string_view>& lines, const std::string& label,
                  std::size_t width, const std::string& fileName) {
  std::string v = RequiredLabelValue(lines, label, width, fileName);
  auto d = TryParseFloat(v);
  if (!d || !std::isfinite(*d)) throw DxEntryError(fileName, label, v);
  return *d;
}

int DxTileInt(const std::vector<std::string_view>& lines, const std::string& label,
              std::size_t width, long long lo, long long hi, const std::string& fileName) {
  return static_cast<int>(ParseInt(RequiredLabelValue(lines, label, width, fileName), lo, hi,
                                   FileMessage(fileName, label)));
}

}  // namespace

DxTileHeader ParseDxTileHeader(const std::vector<std::string_view>& lines,
                               const std::string& fileName) {
  DxTileHeader h;
  h.FPAsize = DxTileInt(lines, "##$MAP_POINTS_IN_X", 3, 0, 999, fileName);
  h.FirstX = DxTileReal(lines, "##FIRSTX", 14, fileName);
  h.LastX = DxTileReal(lines, "##LASTX", 14, fileName);
  h.DeltaX = CheckNonZero(DxTileReal(lines, "##DELTAX", 14, fileName), fileName, "##DELTAX");
  h.nPoints = DxTileInt(lines, "##NPOINTS", 14, 1, 65535, fileName);
  // The pixel steps give the resolution: sizes, so above 0.
  h.MapDeltaX =
      CheckPositive(DxTileReal(lines, "##$MAP_DELTA_X", 20, fileName), fileName, "##$MAP_DELTA_X");
  h.MapDeltaY =
      CheckPositive(DxTileReal(lines, "##$MAP_DELTA_Y", 20, fileName), fileName, "##$MAP_DELTA_Y");
  // Every wavenumber of the axis is stored as a Single.
  FiniteFloat(h.FirstX, fileName, "##FIRSTX");
  FiniteFloat(h.FirstX + (h.nPoints - 1) * h.DeltaX, fileName,
              "the last wavenumber of ##FIRSTX, ##DELTAX and ##NPOINTS");
  auto units = FindLabelLine(lines, "##YUNITS");
  h.RawMode = units && LabelValue(lines[*units], 20).find("ABS") != std::string::npos ? "A" : "T";
  if (h.FPAsize != 16 && h.FPAsize != 32 && h.FPAsize != 64 && h.FPAsize != 128)
    throw ConvertError(FileMessage(fileName, "##$MAP_POINTS_IN_X is " + std::to_string(h.FPAsize) +
                                                 "; the FPA size must be 16, 32, 64 or 128"));
  return h;
}

std::vector<float> DxTileWaveNumbers(const DxTileHeader& header) {
  std::vector<float> w(static_cast<std::size_t>(header.nPoints));
  const bool descending = header.Descending();
  for (int b = 0; b < header.nPoints; ++b) {
    const double steps = descending ? header.nPoints - 1 - b : b;
    w[static_cast<std::size_t>(b)] = static_cast<float>(header.FirstX + steps * header.DeltaX);
  }
  return w;
}

void ParseDxTileSpectra(const std::vector<std::string_view>& lines, const std::string& fileName,
                        const DxTileHeader& header, SpectralCube& cube) {
  const int edge = header.FPAsize;
  const int bands = header.nPoints;
  cube.Resize(edge, bands);
  std::fill(cube.Data(), cube.Data() + cube.Size(), 0.f);
  const bool descending = header.Descending();
  const int pixels = edge * edge;
  auto which = [&](int block) {
    return "pixel spectrum " + std::to_string(block + 1) + " of " + std::to_string(pixels);
  };

  // One pass finds every block: its factor and its data lines.
  struct Block {
    double y = 0;
    std::size_t first = 0, end = 0;  // data lines [first, end), end at the "##END=" line
  };
  std::vector<Block> blocks(static_cast<std::size_t>(pixels));
  std::size_t pos = 0;
  for (int block = 0; block < pixels; ++block) {
    auto yLine = FindLabelLine(lines, "##YFACTOR", pos);
    if (!yLine)
      throw IoError(FileMessage(
          fileName, "holds " + std::to_string(block) + " pixel spectra where FPA size " +
                        std::to_string(edge) + " needs " + std::to_string(pixels)));
    Block& b = blocks[static_cast<std::size_t>(block)];
    b.y = CheckNonZero(ParseFloat(LabelValue(lines[*yLine], 14),
                                  FileMessage(fileName, which(block) + ": ##YFACTOR")),
                       fileName, LineLabel(*yLine) + " (" + which(block) + ": ##YFACTOR)");
    auto xy = FindLabelLine(lines, "##XYDATA", *yLine + 1);
    if (!xy) throw IoError(FileMessage(fileName, which(block) + " has no \"##XYDATA\" line"));
    auto endLine = FindLabelLine(lines, "##END=", *xy + 1);
    if (!endLine)
      throw IoError(FileMessage(fileName, which(block) + " ends without a \"##END=\" line"));
    b.first = *xy + 1;
    b.end = *endLine;
    pos = *endLine + 1;
  }
  if (FindLabelLine(lines, "##YFACTOR", pos))
    throw IoError(FileMessage(fileName, "holds more pixel spectra than the " +
                                            std::to_string(pixels) + " of FPA size " +
                                            std::to_string(edge)));

  // Each block fills its own pixel; the first failing block is reported.
  std::vector<std::string> errors(static_cast<std::size_t>(pixels));
  std::vector<char> failed(static_cast<std::size_t>(pixels), 0);
  float* data = cube.Data();
  const std::size_t bandSize = cube.BandSize();
#pragma omp parallel
  {
    std::vector<double> ordinates;
    ordinates.reserve(static_cast<std::size_t>(bands) + 16);
#pragma omp for schedule(dynamic, 16)
    for (int block = 0; block < pixels; ++block) {
      const Block& b = blocks[static_cast<std::size_t>(block)];
      try {
        ordinates.clear();
        for (std::size_t t = b.first; t < b.end; ++t) {
          if (lines[t].find("##") != std::string_view::npos) continue;
          AppendOrdinates(lines[t], ordinates, fileName, t + 1);
          if (ordinates.size() > static_cast<std::size_t>(bands))
            throw ConvertError(FileMessage(
                fileName, which(block) + " holds more than the " + std::to_string(bands) +
                              " points of ##NPOINTS (line " + std::to_string(t + 1) + ")"));
        }
        if (ordinates.size() != static_cast<std::size_t>(bands))
          throw ConvertError(
              FileMessage(fileName, which(block) + " holds " + std::to_string(ordinates.size()) +
                                        " points where ##NPOINTS says " + std::to_string(bands)));
        // Block k * edge + j is pixel [j, k]: element (band, j, k) at band * F^2 + j * F + k.
        const int k = block / edge, j = block % edge;
        const std::size_t pixel = static_cast<std::size_t>(j) * edge + k;
        for (int q = 0; q < bands; ++q) {
          const int band = descending ? bands - 1 - q : q;
          const double v = ordinates[static_cast<std::size_t>(q)] * b.y;
          if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            FiniteFloat(v, fileName, which(block) + ", point " + std::to_string(q + 1));
          data[static_cast<std::size_t>(band) * bandSize + pixel] = static_cast<float>(v);
        }
      } catch (const std::exception& e) {
        errors[static_cast<std::size_t>(block)] = e.what();
        failed[static_cast<std::size_t>(block)] = 1;
      }
    }
  }
  for (int block = 0; block < pixels; ++block)
    if (failed[static_cast<std::size_t>(block)])
      throw ConvertError(errors[static_cast<std::size_t>(block)]);
}

std::string ReadDxText(const std::string& path) {
  // Labels and numbers are ASCII, so the bytes are parsed as they stand: a tile of
  // some hundred megabytes is neither copied nor decoded.
  std::string text(static_cast<std::size_t>(FileSize(path)), '\0');
  if (!text.empty()) ReadFileRange(path, 0, text.data(), text.size());
  return text;
}

namespace {
void ConvertDxTile(Workspace& ws, std::string& fileName, int h, const DxTileHeader& header);

// The .spe a tile of the source file tile.FPAfileName becomes, in `outputFolder` when one is
// given.
std::string DxTileSpeName(const std::string& outputFolder, const TileType& tile) {
  std::string spe = DxTileOutputName(tile.FPAfileName, tile.mTile, tile.nTile);
  if (!outputFolder.empty()) spe = outputFolder + FileNameOf(spe);
  return spe;
}
}  // namespace

std::string DxMosaicName(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::string stem = name.substr(0, name.size() - std::min<std::size_t>(3, name.size()));
  const auto last = stem.rfind('_');
  const auto before =
      last == std::string::npos || last == 0 ? std::string::npos : stem.rfind('_', last - 1);
  return before == std::string::npos ? stem : stem.substr(0, before);
}

std::string DxTileOutputName(const std::string& path, int m, int n) {
  const std::string prefix = path.substr(0, path.size() - ExtensionOf(path).size());
  return TileFileName(prefix, m, n, "spe");
}

void ConvertDXMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  if (files.empty()) return;
  // Every name is checked before anything is written.
  ws.Mosaic.FPAtiles.assign(files.size(), TileType{});
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto t = ParseDxTileNumbers(files[i]);
    TileType& tile = ws.Mosaic.FPAtiles[i];
    tile.FPAfileName = files[i];
    tile.mTile = static_cast<std::uint16_t>(t.m);
    tile.nTile = static_cast<std::uint16_t>(t.n);
    ws.Mosaic.mTileMin = std::min(ws.Mosaic.mTileMin, t.m);
    ws.Mosaic.mTileMax = std::max(ws.Mosaic.mTileMax, t.m);
    ws.Mosaic.nTileMin = std::min(ws.Mosaic.nTileMin, t.n);
    ws.Mosaic.nTileMax = std::max(ws.Mosaic.nTileMax, t.n);
    ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(i);
  }

  const DxTileHeader header =
      ParseDxTileHeader(SplitLineViews(ReadDxText(files.front())), files.front());
  const int edge = header.FPAsize;
  const long long span = static_cast<long long>(std::max(ws.Mosaic.mTileMax - ws.Mosaic.mTileMin,
                                                         ws.Mosaic.nTileMax - ws.Mosaic.nTileMin)) +
                         1;
  if (span * edge > 65535)
    throw RangeError(
        FileMessage(files.front(), "the tiles span " + std::to_string(span) +
                                       " tiles, more than a map of 65535 pixels holds"));

  ws.Mosaic.FPAresolution = static_cast<float>((header.MapDeltaX + header.MapDeltaY) / 2);
  ws.Mosaic.SpecFPArawMode = header.RawMode;
  // The values are stored as read, so the tiles are in the raw mode.
  ws.Mosaic.SpecFPAConvMode = header.RawMode;
  SetBoundaries(ws.User, ws.Mosaic);
  ws.Mosaic.WaveNo = DxTileWaveNumbers(header);
  ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(header.nPoints);
  ws.Mosaic.WaveNoFirst = header.FirstX;
  ws.Mosaic.WaveNoStep = header.DeltaX;
  ClearTileCubes(ws.Tile);
  ClearDerivativeCubes(ws.Tile);
  SetFPAsize(ws.Mosaic, edge);
  ws.Import.MachineSources.FPAsize = ws.Import.MachineSources.FPAresolution =
      ws.Import.MachineSources.RawMode = ws.Import.MachineSources.ConvMode =
          MachineValueSource::Header;

  // The tiles and the machine data are put in place together once every tile is converted:
  // a bad later tile leaves the folder as it was.
  ConversionFiles out(ws.Import.ConvertOutputFolder.empty() ? FolderOf(files.front())
                                                            : ws.Import.ConvertOutputFolder);

  for (TileType& tile : ws.Mosaic.FPAtiles) {
    tile.iZero = static_cast<std::uint16_t>((tile.mTile - ws.Mosaic.mTileMin) * edge);
    tile.jZero = static_cast<std::uint16_t>((tile.nTile - ws.Mosaic.nTileMin) * edge);
  }
  ws.Mosaic.TileSpan = static_cast<std::int32_t>(span);
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = static_cast<std::int32_t>(span * edge);
  ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, 0.f);

  InstrumentImage image;
  image.MosaicName = DxMosaicName(files.front());
  image.MachineType = "Bruker";
  image.Lines = MachineDataLines::WithoutMaxNtiles;
  image.WaveNo = ws.Mosaic.WaveNo;
  image.Placed = true;
  // The values as read: a Bruker tile holds the raw mode.
  image.Overview = InstrumentImage::OverviewValues::AsRead;
  image.Tiles = ws.Mosaic.FPAtiles;
  for (TileType& tile : image.Tiles)
    tile.FPAfileName = DxTileSpeName(ws.Import.ConvertOutputFolder, tile);
  image.ReadTile = [&](std::size_t t, SpectralCube& cube) {
    const std::string& source = files[t];
    const std::string text = ReadDxText(source);
    ParseDxTileSpectra(SplitLineViews(text), source, header, cube);
    return true;
  };
  if (!WriteInstrumentImage(ws, host, image, out)) {
    // "Abort process" keeps nothing either: no tile stays without its machine data.
    host.SetBusy(false);
    ws.Import.ConversionAborted = true;
  }
}

namespace {

void ConvertDxTile(Workspace& ws, std::string& fileName, int h, const DxTileHeader& header) {
  if (h < 0 || static_cast<std::size_t>(h) >= ws.Mosaic.FPAtiles.size())
    throw RangeError("tile " + std::to_string(h) + " is not in the list of " +
                     std::to_string(ws.Mosaic.FPAtiles.size()) + " tiles");
  const std::string source = fileName;
  const std::string text = ReadDxText(source);
  ParseDxTileSpectra(SplitLineViews(text), source, header, ws.Tile.CubeSPE);
  TileType tile = ws.Mosaic.FPAtiles[static_cast<std::size_t>(h)];
  tile.FPAfileName = source;
  const std::string spe = DxTileSpeName(ws.Import.ConvertOutputFolder, tile);
  WriteBandRecords(spe, ws.Tile.CubeSPE, ws.Mosaic.nWaveNo);
  WriteWaveNumbers(ChangeExtension(spe, "wno"), ws.Mosaic.WaveNo, ws.Mosaic.nWaveNo);
  fileName = spe;
}

}  // namespace

void LoadTileFromDXfile(Workspace& ws, Host& host, std::string& fileName, int h) {
  (void)host;
  // The axis of the first file, as ConvertDXMosaic left it: FIRSTX is the upper end
  // of WaveNo for a descending file.
  DxTileHeader header;
  header.FPAsize = ws.Mosaic.FPAsize;
  header.nPoints = ws.Mosaic.nWaveNo;
  header.FirstX = ws.Mosaic.WaveNoFirst;
  header.LastX = ws.Mosaic.WaveNoFirst;
  if (ws.Mosaic.WaveNo.size() > 1) {
    const double toFront = std::fabs(ws.Mosaic.WaveNo.front() - ws.Mosaic.WaveNoFirst);
    const double toBack = std::fabs(ws.Mosaic.WaveNo.back() - ws.Mosaic.WaveNoFirst);
    header.LastX = toBack < toFront ? ws.Mosaic.WaveNo.front() : ws.Mosaic.WaveNo.back();
  }
  ConvertDxTile(ws, fileName, h, header);
}

}  // namespace pelora
