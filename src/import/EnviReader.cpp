// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/EnviReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/SpectroscopyMode.h"
#include "core/TextFile.h"
#include "import/BlockFile.h"
#include "import/ConversionFiles.h"
#include "import/InstrumentImage.h"
#include "import/MachineDataPrompt.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace pelora {

std::string EnviMessage(EnviProblem problem) {
  switch (problem) {
    case EnviProblem::None:
      return "";
    case EnviProblem::NoSamples:
      return "The ENVI file does not contain <samples> (the number of columns in the image) and "
             "the data can hence "
             "not be loaded";
    case EnviProblem::NoLines:
      return "The ENVI file does not contain <lines> (the number of rows in the image) and the "
             "data can hence not "
             "be loaded";
    case EnviProblem::NoBands:
      return "The ENVI file does not contain <bands> (the number of wavenumbers per spectrum) and "
             "the data can "
             "hence not be loaded";
    case EnviProblem::NoInterleave:
      return "The ENVI file does not contain <interleave> (the way the data are encoded) and the "
             "data can hence "
             "not be loaded";
    case EnviProblem::NoWavelength:
      return "The ENVI file does not contain <wavelength> (the wavelength of the spectrum) and the "
             "data can hence "
             "not be loaded";
    case EnviProblem::BadWavelength:
      return "The ENVI file does not contain the wavelength data in the right format wavelength "
             "and the data can "
             "hence not be loaded";
    case EnviProblem::HeaderCount:
      return "The chosen set of ENVI files must contain an equal number of header files (*.hdr) "
             "and data files (*.*)";
    case EnviProblem::NoDataFile:
      return "For each header file, there must be a data file of the same name but with another "
             "extention as the "
             "header (or without extention)";
  }
  return "";
}

std::string EnviHeaderMessage(const EnviHeader& h, const std::string& fileName) {
  return FileMessage(fileName,
                     EnviMessage(h.Problem) + (h.Detail.empty() ? "" : " (" + h.Detail + ")"));
}

namespace {

// The key of a "key = value" line in lower case, and its value. Keys are matched whole:
// "default bands" is not "bands", "wavelength units" is not "wavelength".
struct KeyLine {
  std::string key;
  std::string value;
};

std::optional<KeyLine> SplitKey(const std::string& line) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return KeyLine{ToLower(Trim(line.substr(0, eq))), line.substr(eq + 1)};
}

std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, const std::string& key) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto kl = SplitKey(lines[k]);
    if (kl && kl->key == key) return k;
  }
  return std::nullopt;
}

std::optional<int> PositiveIntKey(const std::vector<std::string>& lines, const std::string& key,
                                  std::string& detail) {
  auto k = FindKey(lines, key);
  if (!k) return std::nullopt;
  const std::string text = SplitKey(lines[*k])->value.substr(0, 10);
  auto v = TryParseInt(text);
  if (!v || *v <= 0 || *v > 1000000) {
    detail = LineLabel(*k) + ": '" + Trim(text) + "' is not a whole number from 1 to 1000000";
    return std::nullopt;
  }
  return static_cast<int>(*v);
}

// The text between "{" and "}", which may run over several lines.
std::optional<std::string> BracedList(const std::vector<std::string>& lines, std::size_t first) {
  std::string text = SplitKey(lines[first])->value;
  auto open = text.find('{');
  if (open == std::string::npos) return std::nullopt;
  text = text.substr(open + 1);
  for (std::size_t k = first + 1; text.find('}') == std::string::npos && k < lines.size(); ++k)
    text += "," + lines[k];
  auto close = text.find('}');
  if (close == std::string::npos) return std::nullopt;
  return text.substr(0, close);
}

}  // namespace

EnviHeader ParseEnviHeader(const std::vector<std::string>& lines, const std::string& fileName) {
  EnviHeader h;
  auto fail = [&](EnviProblem p) {
    h.Problem = p;
    return h;
  };
  auto samples = PositiveIntKey(lines, "samples", h.Detail);
  if (!samples) return fail(EnviProblem::NoSamples);
  auto rows = PositiveIntKey(lines, "lines", h.Detail);
  if (!rows) return fail(EnviProblem::NoLines);
  auto bands = PositiveIntKey(lines, "bands", h.Detail);
  if (!bands) return fail(EnviProblem::NoBands);
  h.Samples = *samples;
  h.Lines = *rows;
  h.Bands = *bands;
  auto il = FindKey(lines, "interleave");
  if (!il) return fail(EnviProblem::NoInterleave);
  h.Interleave = ToLower(Trim(SplitKey(lines[*il])->value.substr(0, 10)));

  if (auto ps = FindKey(lines, "pixel size")) {
    std::string v = Trim(SplitKey(lines[*ps])->value.substr(0, 20));
    auto open = v.find('{');
    if (open != std::string::npos) {
      std::string inner = v.substr(open + 1);
      inner = inner.substr(0, inner.find_first_of(",}"));
      // 0 says no more than a missing key does; a NaN or a negative size is a broken header.
      if (auto d = TryParseFloat(inner); d && *d != 0)
        h.PixelSize = CheckPositive(*d, fileName, LineLabel(*ps) + " (pixel size)");
    }
  }

  if (auto off = FindKey(lines, "header offset")) {
    auto v = TryParseInt(SplitKey(lines[*off])->value);
    if (!v || *v < 0)
      throw ConvertError(FileMessage(fileName, LineLabel(*off) + ": the header offset '" +
                                                   Trim(SplitKey(lines[*off])->value) +
                                                   "' is not a byte count"));
    h.HeaderOffset = *v;
  }
  if (auto dt = FindKey(lines, "data type")) {
    auto v = TryParseInt(SplitKey(lines[*dt])->value);
    if (!v || *v != 4)
      throw ConvertError(FileMessage(
          fileName, "data type '" + Trim(SplitKey(lines[*dt])->value) +
                        "' is not 4 (32-bit floats), the only type that can be converted"));
  }
  if (auto bo = FindKey(lines, "byte order")) {
    auto v = TryParseInt(SplitKey(lines[*bo])->value);
    if (!v || (*v != 0 && *v != 1))
      throw ConvertError(FileMessage(
          fileName, "byte order '" + Trim(SplitKey(lines[*bo])->value) + "' is not 0 or 1"));
    h.ByteOrder = static_cast<int>(*v);
  }

  std::optional<std::size_t> wl;
  for (std::size_t k = 0; k < lines.size() && !wl; ++k) {
    auto kl = SplitKey(lines[k]);
    if (kl && kl->key == "wavelength" && kl->value.find('{') != std::string::npos) wl = k;
  }
  if (!wl) return fail(EnviProblem::NoWavelength);
  auto list = BracedList(lines, *wl);
  if (!list) {
    h.Detail = LineLabel(*wl) + ": the list has no closing '}'";
    return fail(EnviProblem::BadWavelength);
  }
  std::size_t start = 0;
  while (start <= list->size()) {
    auto comma = list->find(',', start);
    std::string item =
        Trim(list->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!item.empty()) {
      auto v = TryParseFloat(item);
      if (!v || !std::isfinite(*v)) {
        h.Detail = LineLabel(*wl) + ": wavelength " + std::to_string(h.WaveLengths.size() + 1) +
                   " '" + item + "' is not a finite number";
        return fail(EnviProblem::BadWavelength);
      }
      h.WaveLengths.push_back(*v);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Every band needs its wavenumber, and every wavenumber its band.
  if (static_cast<int>(h.WaveLengths.size()) != h.Bands) {
    h.Detail = LineLabel(*wl) + ": " + std::to_string(h.WaveLengths.size()) +
               " wavelengths where bands is " + std::to_string(h.Bands);
    return fail(EnviProblem::BadWavelength);
  }
  return h;
}

std::optional<std::pair<int, int>> ParseEnviRegionPosition(const std::vector<std::string>& lines,
                                                           const std::string& fileName) {
  for (const auto& line : lines) {
    std::string lower = ToLower(line);
    if (lower.find("regiong") == std::string::npos) continue;
    auto open = lower.find("regiong[");
    auto close = open == std::string::npos ? std::string::npos : lower.find("][", open);
    std::string inner = close == std::string::npos ? "" : lower.substr(open + 8, close - open - 8);
    auto us = inner.find('_');
    auto x = us == std::string::npos ? std::nullopt : TryParseInt(inner.substr(0, us));
    auto y = us == std::string::npos ? std::nullopt : TryParseInt(inner.substr(us + 1));
    if (!x || !y || *x < -1000000000LL || *x > 1000000000LL || *y < -1000000000LL ||
        *y > 1000000000LL)
      throw ConvertError(
          FileMessage(fileName, "the region position '" + Trim(line) + "' is not of the form x_y"));
    return std::pair<int, int>(static_cast<int>(*x), static_cast<int>(*y));
  }
  return std::nullopt;
}

std::optional<EnviGrid> BuildEnviGrid(const std::vector<double>& w) {
  const std::size_t b = w.size();
  if (b < 2) return std::nullopt;
  for (std::size_t k = 1; k < b; ++k)
    if (!(w[k] > w[k - 1])) return std::nullopt;  // wavenumbers must ascend
  const double a = ((w[1] - w[0]) + (w[b - 1] - w[b - 2])) / 2;
  double sum = 0;
  int count = 0;
  for (std::size_t k = 1; k < b; ++k)
    if (w[k] - w[k - 1] < 1.1 * a) {
      sum += w[k] - w[k - 1];
      ++count;
    }
  if (count == 0) return std::nullopt;
  EnviGrid g;
  g.First = w[0];
  g.Step = sum / count;
  if (!(g.Step > 0) || !(w[0] > 0)) return std::nullopt;
  g.BandOfPoint.push_back(0);
  for (std::size_t k = 1; k < b; ++k) {
    const double step = w[k] - w[k - 1];
    if (step >= 1.1 * g.Step) {
      // As many points spaced Step as keep the next measured point nearest its own label.
      double fill = std::round(step / g.Step) - 1;
      if (fill > 65535 - static_cast<double>(g.BandOfPoint.size())) return std::nullopt;
      if (fill >= 1) {
        int from = g.Points();
        g.BandOfPoint.insert(g.BandOfPoint.end(), static_cast<std::size_t>(fill), -1);
        g.Gaps.emplace_back(from, g.Points());
      }
    }
    g.BandOfPoint.push_back(static_cast<int>(k));
    if (g.Points() > 65535) return std::nullopt;
  }
  if (w[0] > g.First + (g.Points() - 1) * g.Step) return std::nullopt;
  return g;
}

void PlaceEnviRegions(std::vector<ENVImosaicType>& regions, int samples, int lines, int& width,
                      int& height) {
  for (auto& r : regions) r.m = r.n = -1;
  width = height = 0;
  for (int c = 0;; ++c) {
    bool any = false;
    int smallest = 0;
    for (const auto& r : regions)
      if (r.m < 0 && (!any || r.xZero < smallest)) {
        smallest = r.xZero;
        any = true;
      }
    if (!any) break;
    for (auto& r : regions)
      if (r.m < 0 && r.xZero == smallest) {
        r.m = c;
        r.iZero = c * samples + c;
        r.iEnd = (c + 1) * samples + c;
        width = r.iEnd;
      }
  }
  for (int c = 0;; ++c) {
    bool any = false;
    int smallest = 0;
    for (const auto& r : regions)
      if (r.n < 0 && (!any || r.yZero < smallest)) {
        smallest = r.yZero;
        any = true;
      }
    if (!any) break;
    for (auto& r : regions)
      if (r.n < 0 && r.yZero == smallest) {
        r.n = c;
        r.jZero = c * lines + c;
        r.jEnd = (c + 1) * lines + c;
        height = r.jEnd;
      }
  }
}

std::vector<ENVImosaicType> PairEnviFiles(const std::vector<std::string>& files) {
  std::vector<std::string> headers;
  for (const auto& f : files)
    if (ToLower(ExtensionOf(f)) == ".hdr") headers.push_back(f);
  if (headers.empty() || files.size() != 2 * headers.size()) {
    std::string chosen;
    for (const auto& f : files) chosen += (chosen.empty() ? "'" : ", '") + f + "'";
    throw ConvertError(EnviMessage(EnviProblem::HeaderCount) + " (" +
                       std::to_string(headers.size()) + " header files among the " +
                       std::to_string(files.size()) + " chosen: " + chosen + ")");
  }
  std::vector<ENVImosaicType> pairs;
  for (const auto& h : headers) {
    ENVImosaicType p;
    p.Shdr = h;
    const std::string base = ToLower(FolderOf(h) + StemOf(h));
    for (const auto& f : files) {
      if (f == h) continue;
      if (headers.size() == 1 || ToLower(FolderOf(f) + StemOf(f)) == base) {
        p.Sdata = f;
        break;
      }
    }
    if (p.Sdata.empty()) {
      throw ConvertError(FileMessage(h, EnviMessage(EnviProblem::NoDataFile)));
    }
    pairs.push_back(p);
  }
  return pairs;
}

namespace {

// The rows [l0, l1) of one region's data file, as the file lays them out.
struct RegionRows {
  const ENVImosaicType* region = nullptr;
  int l0 = 0, l1 = 0;
  std::vector<float> values;
};

void ReadRegionRows(BlockFile& file, const EnviHeader& h, RegionRows& rr) {
  const std::size_t s = static_cast<std::size_t>(h.Samples), b = static_cast<std::size_t>(h.Bands);
  const std::size_t rows = static_cast<std::size_t>(rr.l1 - rr.l0);
  rr.values.resize(rows * s * b);
  const std::uintmax_t base = static_cast<std::uintmax_t>(h.HeaderOffset);
  if (h.Interleave == "bsq") {
    // One block per band: the band's rows of this row of tiles.
    const std::uintmax_t bandBytes = static_cast<std::uintmax_t>(h.Lines) * s * 4u;
    for (std::size_t k = 0; k < b; ++k)
      file.ReadAt(base + k * bandBytes + static_cast<std::uintmax_t>(rr.l0) * s * 4u,
                  rr.values.data() + k * rows * s, rows * s * 4);
  } else {
    // bip and bil hold whole image rows one after another.
    file.ReadAt(base + static_cast<std::uintmax_t>(rr.l0) * s * b * 4u, rr.values.data(),
                rr.values.size() * 4);
  }
  if (h.ByteOrder == 1)
    for (float& v : rr.values) {
      std::uint32_t u;
      std::memcpy(&u, &v, 4);
      u = __builtin_bswap32(u);
      std::memcpy(&v, &u, 4);
    }
}

// Where band k of column s, row l (relative to rr.l0) lies in the rows read, and the
// distance from one band to the next.
struct RegionLayout {
  std::size_t pixel(std::size_t s, std::size_t l) const { return l * rowStride + s * sampleStride; }
  std::size_t rowStride, sampleStride, bandStride;
};

RegionLayout LayoutOf(const RegionRows& rr, const EnviHeader& h, int interleave) {
  const std::size_t ns = static_cast<std::size_t>(h.Samples),
                    nb = static_cast<std::size_t>(h.Bands);
  const std::size_t rows = static_cast<std::size_t>(rr.l1 - rr.l0);
  switch (interleave) {
    case 0:
      return {ns, 1, rows * ns};  // bsq
    case 1:
      return {nb * ns, 1, ns};  // bil
    default:
      return {ns * nb, nb, 1};  // bip
  }
}

void InterpolateGaps(SpectralCube& cube, const EnviGrid& grid) {
  const std::size_t pixels = cube.BandSize();
  for (const auto& [from, to] : grid.Gaps) {
    const float* a = cube.Band(from - 1);
    const float* b = cube.Band(to);
    const double span = to - (from - 1);
    for (int g = from; g < to; ++g) {
      float* out = cube.Band(g);
      const double t = (g - (from - 1)) / span;
      for (std::size_t p = 0; p < pixels; ++p)
        out[p] = static_cast<float>(a[p] + (b[p] - a[p]) * t);
    }
  }
}

}  // namespace

void LoadTileFromENVIfile(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  std::vector<ENVImosaicType> pairs = PairEnviFiles(files);
  for (auto& p : pairs) p.m = p.n = p.iZero = p.iEnd = p.jZero = p.jEnd = p.xZero = p.yZero = -1;
  std::vector<std::vector<std::string>> headerLines;
  for (const auto& p : pairs) headerLines.push_back(ReadTextLines(p.Shdr));
  if (pairs.size() > 1)
    for (std::size_t k = 0; k < pairs.size(); ++k)
      if (auto pos = ParseEnviRegionPosition(headerLines[k], pairs[k].Shdr)) {
        pairs[k].xZero = pos->first;
        pairs[k].yZero = -pos->second;
      }
  ws.Import.ENVImosaic = pairs;

  EnviHeader h = ParseEnviHeader(headerLines.front(), pairs.front().Shdr);
  std::optional<EnviGrid> grid;
  if (h.Problem == EnviProblem::None) {
    grid = BuildEnviGrid(h.WaveLengths);
    if (!grid) {
      h.Problem = EnviProblem::BadWavelength;
      h.Detail =
          "the wavelengths do not ascend from a wavenumber above 0 on a grid of at most "
          "65535 points";
    }
  }
  if (h.Problem != EnviProblem::None) {
    // Nothing is written; the driver puts the mosaic loaded before back.
    throw ConvertError(EnviHeaderMessage(h, pairs.front().Shdr));
  }
  int interleave = h.Interleave == "bsq"   ? 0
                   : h.Interleave == "bil" ? 1
                   : h.Interleave == "bip" ? 2
                                           : -1;
  if (interleave < 0)
    throw ConvertError(FileMessage(
        pairs.front().Shdr, "interleave '" + h.Interleave +
                                "' is none of bsq, bil and bip, so the data cannot be read"));
  if (h.PixelSize > 0) {
    ws.Mosaic.FPAresolution =
        FiniteFloat(h.PixelSize * 1000000.0, pairs.front().Shdr, "the pixel size in micrometres");
    ws.Import.MachineSources.FPAresolution = MachineValueSource::Header;
  } else if (ws.Import.MachineSources.FPAresolution != MachineValueSource::MachineFile ||
             !(ws.Mosaic.FPAresolution > 0)) {
    ws.Mosaic.FPAresolution = 1.0f;
    ws.Import.MachineSources.FPAresolution = MachineValueSource::Default;
  }

  // The regions of one mosaic are read with the first header's layout: another header that
  // differs would be read wrongly.
  for (std::size_t k = 1; k < pairs.size(); ++k) {
    const EnviHeader other = ParseEnviHeader(headerLines[k], pairs[k].Shdr);
    if (other.Problem != EnviProblem::None)
      throw ConvertError(EnviHeaderMessage(other, pairs[k].Shdr));
    auto layout = [](const EnviHeader& e) {
      return std::to_string(e.Samples) + " x " + std::to_string(e.Lines) + " pixels of " +
             std::to_string(e.Bands) + " bands, " + e.Interleave + ", offset " +
             std::to_string(e.HeaderOffset) + ", byte order " + std::to_string(e.ByteOrder);
    };
    if (layout(other) != layout(h) || other.WaveLengths != h.WaveLengths)
      throw ConvertError(FileMessage(
          pairs[k].Shdr, "describes " + layout(other) +
                             (other.WaveLengths != h.WaveLengths ? " and other wavelengths" : "") +
                             " where " + pairs.front().Shdr + " describes " + layout(h) +
                             ": the regions of one mosaic must be alike"));
  }

  int width = 0, height = 0;
  PlaceEnviRegions(pairs, h.Samples, h.Lines, width, height);
  ws.Import.ENVImosaic = pairs;

  ws.Mosaic.SpecFPArawMode = "A";
  ws.Import.MachineSources.RawMode = MachineValueSource::Default;
  if (!AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, true)) {
    ws.Import.ConversionAborted = true;
    return;
  }
  SetBoundaries(ws.User, ws.Mosaic);

  // Every data file must hold what its header announces before any tile is written.
  const std::uintmax_t need =
      static_cast<std::uintmax_t>(h.HeaderOffset) + static_cast<std::uintmax_t>(h.Samples) *
                                                        static_cast<std::uintmax_t>(h.Lines) *
                                                        static_cast<std::uintmax_t>(h.Bands) * 4u;
  std::vector<BlockFile> data;
  for (const auto& p : pairs) {
    data.emplace_back(p.Sdata);
    if (data.back().Size() < need)
      throw IoError(
          FileMessage(p.Sdata, std::to_string(data.back().Size()) + " bytes is less than the " +
                                   std::to_string(need) + " bytes of " + std::to_string(h.Samples) +
                                   " x " + std::to_string(h.Lines) + " pixels of " +
                                   std::to_string(h.Bands) + " bands its header announces"));
  }

  const int edge = ws.Mosaic.FPAsize;
  const int points = grid->Points();
  const int cols = (width + edge - 1) / edge;
  const int rows = (height + edge - 1) / edge;
  if (static_cast<long long>(cols) * edge > 65535 || static_cast<long long>(rows) * edge > 65535)
    throw RangeError("a mosaic of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is wider than 65535 pixels");
  const std::string folder = ws.Import.ConvertOutputFolder.empty() ? FolderOf(pairs.front().Shdr)
                                                                   : ws.Import.ConvertOutputFolder;
  InstrumentImage image;
  image.MosaicName = StemOf(pairs.front().Shdr);
  image.MachineType = "Unknown ENVI";
  image.WaveNo.resize(static_cast<std::size_t>(points));
  for (int g = 0; g < points; ++g)
    image.WaveNo[static_cast<std::size_t>(g)] = static_cast<float>(grid->First + g * grid->Step);
  image.Tiles = TileGrid(folder + StemOf(pairs.front().Shdr), width, height, edge);
  image.ImageI = width;
  image.ImageJ = height;

  // The record offset of every data band in the cube.
  const std::size_t plane = static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge);
  std::vector<std::size_t> measured;
  for (int g = 0; g < points; ++g)
    if (grid->BandOfPoint[static_cast<std::size_t>(g)] >= 0)
      measured.push_back(static_cast<std::size_t>(g) * plane);
  const std::string rawMode = ws.Mosaic.SpecFPArawMode, convMode = ws.Mosaic.SpecFPAConvMode;
  std::vector<RegionRows> buffers(pairs.size());
  std::size_t active = 0;
  int bufferRow = -1;
  image.ReadTile = [&](std::size_t t, SpectralCube& tileCube) {
    const int row = static_cast<int>(t) / cols;
    if (row != bufferRow) {
      // One read per region and row of tiles: each data file is read once in all.
      // The buffers stay from row to row: their memory is bounded by one row of tiles.
      active = 0;
      for (std::size_t k = 0; k < pairs.size(); ++k) {
        RegionRows& rr = buffers[active];
        rr.region = &pairs[k];
        rr.l0 = std::max(0, row * edge - pairs[k].jZero);
        rr.l1 = std::min(h.Lines, row * edge + edge - pairs[k].jZero);
        if (rr.l0 >= rr.l1) continue;
        ReadRegionRows(data[k], h, rr);
        ConvertValuesGuarded(rr.values.data(), rr.values.size(), rawMode, convMode);
        ++active;
      }
      bufferRow = row;
    }
    const std::span<const RegionRows> slabs(buffers.data(), active);
    const TileType& tile = image.Tiles[t];
    bool touched = false;
    for (const auto& rr : slabs) {
      const int s0 = std::max(0, tile.iZero - rr.region->iZero);
      const int s1 = std::min(h.Samples, tile.iZero + edge - rr.region->iZero);
      if (s0 >= s1) continue;
      if (!touched) std::fill(tileCube.Data(), tileCube.Data() + tileCube.Size(), 0.0f);
      touched = true;
      // A transposition into band records, in blocks of bands: column outer, row inner, so
      // neighbouring rows are neighbouring cells, and few records are written at a time.
      constexpr std::size_t kBandBlock = 32;
      const RegionLayout layout = LayoutOf(rr, h, interleave);
      float* cube = tileCube.Data();
      for (int s = s0; s < s1; ++s) {
        const std::size_t i = static_cast<std::size_t>(rr.region->iZero + s - tile.iZero);
        for (std::size_t k0 = 0; k0 < measured.size(); k0 += kBandBlock) {
          const std::size_t k1 = std::min(measured.size(), k0 + kBandBlock);
          for (int l = rr.l0; l < rr.l1; ++l) {
            const std::size_t j = static_cast<std::size_t>(rr.region->jZero + l - tile.jZero);
            const float* src = rr.values.data() + layout.pixel(static_cast<std::size_t>(s),
                                                               static_cast<std::size_t>(l - rr.l0));
            float* dst = cube + i * static_cast<std::size_t>(edge) + j;
            for (std::size_t k = k0; k < k1; ++k) dst[measured[k]] = src[k * layout.bandStride];
          }
        }
      }
    }
    // Tiles that no region reaches get no files and stay out of the tile list.
    if (touched) InterpolateGaps(tileCube, *grid);
    return touched;
  };
  ConversionFiles out(folder);
  // "Abort process" leaves the folder as it was: no tile is kept without its machine data.
  if (!WriteInstrumentImage(ws, host, image, out)) {
    host.SetBusy(false);
    ws.Import.ConversionAborted = true;
  }
}

void ConvertENVImosaic(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  if (ws.Mosaic.FPAsize == 0) SetFPAsize(ws.Mosaic, 128);
  LoadTileFromENVIfile(ws, host, files);
  ws.Mosaic.MosaicMaxM = 0;
  ws.Mosaic.MosaicMaxN = 0;
}

}  // namespace pelora
