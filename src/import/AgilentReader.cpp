// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/AgilentReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/SpectroscopyMode.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "import/BlockFile.h"
#include "import/ConversionFiles.h"
#include "import/InstrumentImage.h"
#include "import/MachineDataPrompt.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
#include "tiles/TileFiles.h"
#include "tiles/TileNames.h"

namespace pelora {

namespace {

constexpr std::size_t kDmdFieldBytes = 28;  // up to and with the second pixel count

std::int16_t I16At(const std::uint8_t* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

DmdHeader ParseDmdHeader(const std::uint8_t* data, std::size_t size, std::uintmax_t fileSize,
                         const std::string& fileName) {
  if (size < kDmdFieldBytes || fileSize < kDmdHeaderBytes)
    throw IoError(FileMessage(fileName, std::to_string(fileSize) + " bytes is less than the " +
                                            std::to_string(kDmdHeaderBytes) +
                                            "-byte header of a .dmd tile"));
  DmdHeader h;
  h.Bands = I16At(data + 9);
  h.CountI = I16At(data + 24);
  h.CountJ = I16At(data + 26);
  if (h.Bands <= 0 || h.CountI <= 0 || h.CountJ <= 0)
    throw IoError(FileMessage(fileName, "the header announces " + std::to_string(h.Bands) +
                                            " bands of " + std::to_string(h.CountI) + " x " +
                                            std::to_string(h.CountJ) +
                                            " pixels, which is no tile"));
  std::uintmax_t need = kDmdHeaderBytes + static_cast<std::uintmax_t>(h.Bands) *
                                              static_cast<std::uintmax_t>(h.CountI) *
                                              static_cast<std::uintmax_t>(h.CountJ) * 4u;
  if (fileSize < need)
    throw IoError(FileMessage(
        fileName, std::to_string(fileSize) + " bytes is less than the " + std::to_string(need) +
                      " bytes of its " + std::to_string(h.Bands) + " bands of " +
                      std::to_string(h.CountI) + " x " + std::to_string(h.CountJ) + " pixels"));
  return h;
}

DmdHeader ReadDmdHeader(const std::string& path) {
  BlockFile file(path);
  std::uint8_t head[kDmdFieldBytes] = {};
  std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), kDmdFieldBytes));
  file.ReadAt(0, head, n);
  return ParseDmdHeader(head, n, file.Size(), path);
}

DmdTileNumbers ParseDmdTileNumbers(const std::string& path) {
  const std::string name = FileNameOf(path);
  auto numberAt = [&](std::size_t pos) -> std::optional<int> {
    if (pos == std::string::npos || pos + 5 > name.size()) return std::nullopt;
    std::string digits = name.substr(pos + 1, 4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::stoi(digits);
  };
  std::size_t first = name.find("_00");
  std::size_t second = first == std::string::npos ? std::string::npos : name.find("_00", first + 1);
  auto m = numberAt(first);
  auto n = numberAt(second);
  if (!m || !n)
    throw ConvertError(FileMessage(
        path, "the name holds no two tile numbers (\"_00\" and two more digits, twice)"));
  return {*m, *n};
}

AgilentWaveNumbers ParseAgilentHeaderWaveNumbers(const std::vector<std::string>& lines,
                                                 const std::string& fileName) {
  std::size_t k = 0;
  while (k < lines.size() && lines[k].find("wave") == std::string::npos) ++k;
  if (k == lines.size())
    throw ConvertError(FileMessage(fileName, "no line holds the wavelength list (\"wave\")"));
  if (k + 2 >= lines.size())
    throw ConvertError(
        FileMessage(fileName, "the wavelength list holds fewer than two wavenumbers"));
  // The whole number of each line: the list's values carry more digits than a fixed width.
  auto first = ParseLeadingFloat(lines[k + 1]);
  auto second = ParseLeadingFloat(lines[k + 2]);
  if (!first || !second)
    throw ConvertError(
        FileMessage(fileName, "the first two wavenumbers of the list are not numbers ('" +
                                  Trim(lines[k + 1]) + "', '" + Trim(lines[k + 2]) + "')"));
  // Every band's wavenumber is first + k * step: a NaN or an infinity here would label
  // every band of every tile with it.
  const std::string firstWhere = LineLabel(k + 1) + " (the first wavenumber)";
  const std::string secondWhere = LineLabel(k + 2) + " (the second wavenumber)";
  CheckPositive(FiniteFloat(*first, fileName, firstWhere), fileName, firstWhere);
  CheckPositive(FiniteFloat(*second, fileName, secondWhere), fileName, secondWhere);
  const double step = CheckNonZero(*second - *first, fileName, "the wavenumber step");
  return {*first, step};
}

std::vector<std::string> AgilentHeadersBeside(const std::string& firstTile) {
  namespace fs = std::filesystem;
  std::string folder = FolderOf(firstTile);
  fs::path dir = folder.empty() ? fs::path(".") : platform::PathFromUtf8(folder);
  std::vector<std::string> headers;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = platform::Utf8FromPath(it->path().filename());
    if (ToLower(ExtensionOf(name)) == ".hdr") headers.push_back(name);
  }
  std::sort(headers.begin(), headers.end());
  return headers;
}

std::string FindAgilentHeader(const std::string& firstTile) {
  const std::vector<std::string> headers = AgilentHeadersBeside(firstTile);
  const std::string folder = FolderOf(firstTile);
  std::string tile = ToLower(FileNameOf(firstTile));
  for (const auto& h : headers)
    if (tile.rfind(ToLower(StemOf(h)), 0) == 0) return folder + h;
  // The folder's only header is the mosaic's, whatever its name.
  if (headers.size() == 1) return folder + headers.front();
  return "";
}

std::string AgilentMosaicName(const std::string& firstTile) {
  const std::string name = FileNameOf(firstTile);
  const std::size_t numbers = name.find("_00");
  return numbers == std::string::npos ? StemOf(name) : name.substr(0, numbers);
}

std::string ExpectedAgilentHeader(const std::string& firstTile) {
  return FolderOf(firstTile) + AgilentMosaicName(firstTile) + ".hdr";
}

int FPAsizeHolding(const DmdHeader& header) {
  return SmallestFPAsizeHolding(header.CountI, header.CountJ);
}

void DmdBandToCube(const float* record, const DmdHeader& h, int edge, const std::string& rawMode,
                   const std::string& convMode, float* band) {
  const std::size_t f = static_cast<std::size_t>(edge);
  for (int j = 0; j < h.CountJ; ++j)
    for (int i = 0; i < h.CountI; ++i)
      band[static_cast<std::size_t>(i) * f + static_cast<std::size_t>(j)] =
          record[static_cast<std::size_t>(j) * h.CountI + i];
  // Transmittance of 0 or below takes the guarded logarithm, as every other converter does.
  for (int i = 0; i < h.CountI; ++i)
    ConvertValuesGuarded(band + static_cast<std::size_t>(i) * f, static_cast<std::size_t>(h.CountJ),
                         rawMode, convMode);
}

namespace {

// The spectra of one .dmd into `cube`, converted into the mode chosen; false when "Abort
// process" came between two bands.
bool ReadDmdTile(Workspace& ws, Host& host, const std::string& fileName, SpectralCube& cube) {
  BlockFile file(fileName);
  std::uint8_t head[kDmdFieldBytes] = {};
  std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), kDmdFieldBytes));
  file.ReadAt(0, head, n);
  DmdHeader hd = ParseDmdHeader(head, n, file.Size(), fileName);
  const int edge = ws.Mosaic.FPAsize;
  if (hd.CountI > edge || hd.CountJ > edge)
    throw ConvertError(FileMessage(
        fileName, "its " + std::to_string(hd.CountI) + " x " + std::to_string(hd.CountJ) +
                      " pixels do not fit the chosen FPA size " + std::to_string(edge)));

  cube.Clear();
  cube.Resize(edge, hd.Bands);
  const std::size_t recordValues =
      static_cast<std::size_t>(hd.CountI) * static_cast<std::size_t>(hd.CountJ);
  std::vector<float> record(recordValues);
  for (int k = 0; k < hd.Bands; ++k) {
    file.ReadAt(kDmdHeaderBytes + static_cast<std::uintmax_t>(k) * recordValues * 4u, record.data(),
                recordValues * 4);
    DmdBandToCube(record.data(), hd, edge, ws.Mosaic.SpecFPArawMode, ws.Mosaic.SpecFPAConvMode,
                  cube.Band(k));
    host.ProcessEvents();
    if (ws.Process.AbortProcess) return false;
  }
  return true;
}

// Band 0 lies at the header's first wavenumber: the header list and the mosaic's axis agree on
// it.
std::vector<float> DmdWaveNumbers(const MosaicState& mosaic, int bands) {
  std::vector<float> w(static_cast<std::size_t>(bands));
  for (int k = 0; k < bands; ++k)
    w[static_cast<std::size_t>(k)] = static_cast<float>(mosaic.WaveNoFirst + k * mosaic.WaveNoStep);
  return w;
}

}  // namespace

bool LoadTileFromDMDfile(Workspace& ws, Host& host, std::string& fileName, int h) {
  if (!ReadDmdTile(ws, host, fileName, ws.Tile.CubeSPE)) return false;
  const int bands = ws.Tile.CubeSPE.Bands();
  ws.Mosaic.WaveNo = DmdWaveNumbers(ws.Mosaic, bands);
  ws.Mosaic.nWaveNo = static_cast<std::uint16_t>(bands);

  const TileType& tile = ws.Mosaic.FPAtiles.at(static_cast<std::size_t>(h));
  const std::string folder =
      ws.Import.ConvertOutputFolder.empty() ? FolderOf(fileName) : ws.Import.ConvertOutputFolder;
  std::string spe = TileFileName(folder + StemOf(fileName), tile.mTile, tile.nTile, "spe");
  WriteBandRecords(spe, ws.Tile.CubeSPE, bands);
  WriteWaveNumbers(ChangeExtension(spe, "wno"), ws.Mosaic.WaveNo, bands);
  fileName = spe;
  return true;
}

namespace {

// The instrument tiles of one mosaic, each with its place in the assembled image.
struct DmdPiece {
  std::string File;
  DmdHeader Header;
  int I0 = 0, J0 = 0;  // the image pixel of its corner
};

// Tiles smaller than the FPA size: the pieces laid edge to edge form one image, which is cut
// into FPA tiles numbered from 0 (as a small ENVI cube or PerkinElmer image is), so that the
// map holds the measured pixels with no gap and a particle on a piece's border stays whole.
// Returns false when "Abort process" came: nothing is committed.
bool ConvertAssembledDmd(Workspace& ws, Host& host, const std::vector<DmdPiece>& pieces, int imageI,
                         int imageJ, const std::string& prefix, ConversionFiles& out) {
  const int edge = ws.Mosaic.FPAsize;
  const int bands = pieces.front().Header.Bands;
  InstrumentImage image;
  image.MosaicName = ws.Mosaic.MosaicName;
  image.MachineType = "Agilent";
  image.WaveNo = DmdWaveNumbers(ws.Mosaic, bands);
  image.Tiles = TileGrid(prefix, imageI, imageJ, edge);
  image.ImageI = imageI;
  image.ImageJ = imageJ;
  image.Overview = InstrumentImage::OverviewValues::Clipped;
  // The overview is drawn while the tiles are written: the map's extents are needed first.
  ws.Mosaic.FPAtiles = image.Tiles;
  RecomputeExtents(ws.Mosaic);
  PlaceTiles(ws.Mosaic);
  ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN, 0.f);

  const std::string rawMode = ws.Mosaic.SpecFPArawMode, convMode = ws.Mosaic.SpecFPAConvMode;
  std::vector<float> record;
  image.ReadTile = [&](std::size_t t, SpectralCube& cube) {
    const TileType& tile = image.Tiles[t];
    const int ti = tile.mTile * edge, tj = tile.nTile * edge;
    std::fill(cube.Data(), cube.Data() + cube.Size(), 0.0f);
    for (const DmdPiece& p : pieces) {
      const DmdHeader& h = p.Header;
      const int i0 = std::max(ti, p.I0), i1 = std::min(ti + edge, p.I0 + h.CountI);
      const int j0 = std::max(tj, p.J0), j1 = std::min(tj + edge, p.J0 + h.CountJ);
      if (i0 >= i1 || j0 >= j1) continue;
      BlockFile file(p.File);
      const std::size_t values = static_cast<std::size_t>(h.CountI) * h.CountJ;
      record.resize(values);
      for (int k = 0; k < bands; ++k) {
        file.ReadAt(kDmdHeaderBytes + static_cast<std::uintmax_t>(k) * values * 4u, record.data(),
                    values * 4);
        ConvertValuesGuarded(record.data(), values, rawMode, convMode);
        float* band = cube.Band(k);
        // Within a record j outer, i inner; a cell [i][j] of the tile at i * F + j.
        for (int i = i0; i < i1; ++i)
          for (int j = j0; j < j1; ++j)
            band[static_cast<std::size_t>(i - ti) * edge + static_cast<std::size_t>(j - tj)] =
                record[static_cast<std::size_t>(j - p.J0) * h.CountI +
                       static_cast<std::size_t>(i - p.I0)];
      }
      host.ProcessEvents();
      if (ws.Process.AbortProcess) break;
    }
    return true;
  };
  return WriteInstrumentImage(ws, host, image, out);
}

}  // namespace

void ConvertDMDMosaic(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::vector<DmdTileNumbers> numbers;
  numbers.reserve(files.size());
  for (const auto& f : files) {
    numbers.push_back(ParseDmdTileNumbers(f));
    ws.Mosaic.mTileMin = std::min(ws.Mosaic.mTileMin, numbers.back().m);
    ws.Mosaic.mTileMax = std::max(ws.Mosaic.mTileMax, numbers.back().m);
    ws.Mosaic.nTileMin = std::min(ws.Mosaic.nTileMin, numbers.back().n);
    ws.Mosaic.nTileMax = std::max(ws.Mosaic.nTileMax, numbers.back().n);
  }
  ws.Mosaic.MaxNtiles = static_cast<std::uint16_t>(ws.Mosaic.nTileMax);
  ws.Mosaic.FPAtiles.assign(files.size(), TileType{});
  for (std::size_t t = 0; t < files.size(); ++t) {
    TileType& tile = ws.Mosaic.FPAtiles[t];
    tile.FPAfileName = files[t];
    tile.mTile = static_cast<std::uint16_t>(numbers[t].m);
    // The n axis runs the other way on the stage; the extents widen without a reset.
    tile.nTile = static_cast<std::uint16_t>(ws.Mosaic.MaxNtiles - numbers[t].n);
    ws.Mosaic.mTileMin = std::min<std::int32_t>(ws.Mosaic.mTileMin, tile.mTile);
    ws.Mosaic.mTileMax = std::max<std::int32_t>(ws.Mosaic.mTileMax, tile.mTile);
    ws.Mosaic.nTileMin = std::min<std::int32_t>(ws.Mosaic.nTileMin, tile.nTile);
    ws.Mosaic.nTileMax = std::max<std::int32_t>(ws.Mosaic.nTileMax, tile.nTile);
  }
  ws.Mosaic.nFPAtile = static_cast<std::uint32_t>(files.size() - 1);

  // Before the machine data is asked: without the mosaic's header nothing can be converted.
  const std::string header = FindAgilentHeader(files.front());
  if (header.empty()) {
    const std::vector<std::string> headers = AgilentHeadersBeside(files.front());
    std::string listed;
    for (const auto& h : headers) listed += (listed.empty() ? "'" : ", '") + h + "'";
    throw ConvertError(FileMessage(
        ExpectedAgilentHeader(files.front()),
        headers.empty()
            ? "no header (.hdr) lies beside the tiles, and this is the one expected"
            : "is not beside the tiles, and of the headers there (" + listed +
                  ") none is named like them; keep only the mosaic's own header beside the "
                  "tiles (another data set's header would give the wrong wavenumbers)"));
  }
  if (ToLower(FileNameOf(files.front())).rfind(ToLower(StemOf(header)), 0) != 0)
    host.Message("The wavenumbers are taken from " + header +
                 ", the only header (.hdr) beside the tiles");

  const DmdHeader tileHeader = ReadDmdHeader(files.front());
  const long long imageI =
      static_cast<long long>(ws.Mosaic.mTileMax - ws.Mosaic.mTileMin + 1) * tileHeader.CountI;
  const long long imageJ =
      static_cast<long long>(ws.Mosaic.nTileMax - ws.Mosaic.nTileMin + 1) * tileHeader.CountJ;
  if (imageI > 65535 || imageJ > 65535)
    throw RangeError(FileMessage(files.front(),
                                 "the tiles form an image of " + std::to_string(imageI) + " x " +
                                     std::to_string(imageJ) + " pixels, wider than 65535 pixels"));

  // Tiles that fill an FPA size keep it; smaller ones are proposed the smallest size that holds
  // the image they form.
  const int holding = FPAsizeHolding(tileHeader);
  const bool filling = holding == tileHeader.CountI && holding == tileHeader.CountJ;
  int proposed = filling
                     ? holding
                     : SmallestFPAsizeHolding(static_cast<int>(imageI), static_cast<int>(imageJ));
  if (!filling && proposed == 0) proposed = 128;  // a larger image is cut into the largest tiles
  if (proposed > 0) {
    SetFPAsize(ws.Mosaic, proposed);
    ws.Import.MachineSources.FPAsize = MachineValueSource::Header;
  } else if (!FPAsizeValid(ws.Mosaic)) {
    SetFPAsize(ws.Mosaic, 128);
  }
  if (ws.Mosaic.SpecFPArawMode.empty()) ws.Mosaic.SpecFPArawMode = "A";
  if (ws.Mosaic.SpecFPAConvMode.empty()) ws.Mosaic.SpecFPAConvMode = "A";
  if (ws.Mosaic.FPAresolution == 0) {
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Import.MachineSources.FPAresolution = MachineValueSource::Default;
  }
  if (!AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, true)) {
    ws.Import.ConversionAborted = true;
    return;
  }
  SetBoundaries(ws.User, ws.Mosaic);

  // Every tile is checked before anything is written, so a bad file leaves no half-converted
  // mosaic; the tiles of one mosaic have one size and one band count.
  std::vector<DmdPiece> pieces;
  for (std::size_t t = 0; t < files.size(); ++t) {
    DmdPiece p{files[t], ReadDmdHeader(files[t])};
    const DmdHeader& first = pieces.empty() ? p.Header : pieces.front().Header;
    if (p.Header.CountI != first.CountI || p.Header.CountJ != first.CountJ ||
        p.Header.Bands != first.Bands)
      throw ConvertError(FileMessage(
          files[t], "holds " + std::to_string(p.Header.Bands) + " bands of " +
                        std::to_string(p.Header.CountI) + " x " + std::to_string(p.Header.CountJ) +
                        " pixels where " + files.front() + " holds " + std::to_string(first.Bands) +
                        " bands of " + std::to_string(first.CountI) + " x " +
                        std::to_string(first.CountJ)));
    p.I0 = (ws.Mosaic.FPAtiles[t].mTile - ws.Mosaic.mTileMin) * p.Header.CountI;
    p.J0 = (ws.Mosaic.FPAtiles[t].nTile - ws.Mosaic.nTileMin) * p.Header.CountJ;
    pieces.push_back(p);
  }
  AgilentWaveNumbers wn = ParseAgilentHeaderWaveNumbers(ReadTextLines(header), header);
  ws.Mosaic.WaveNoFirst = wn.First;
  ws.Mosaic.WaveNoStep = wn.Step;

  const int edge = ws.Mosaic.FPAsize;
  const std::string folder = ws.Import.ConvertOutputFolder.empty() ? FolderOf(files.front())
                                                                   : ws.Import.ConvertOutputFolder;
  ConversionFiles out(folder);
  ws.Mosaic.MosaicName = AgilentMosaicName(files.front());
  ws.Mosaic.MosaicBands = tileHeader.Bands;
  if (tileHeader.CountI != edge || tileHeader.CountJ != edge) {
    if (!ConvertAssembledDmd(ws, host, pieces, static_cast<int>(imageI), static_cast<int>(imageJ),
                             folder + ws.Mosaic.MosaicName, out)) {
      // "Abort process" leaves the folder as it was: no tile is kept without its machine data.
      host.SetBusy(false);
      ws.Import.ConversionAborted = true;
    }
    return;
  }
  // Tiles of the FPA size are the FPA tiles themselves, each named after its own file.
  for (auto& tile : ws.Mosaic.FPAtiles) {
    tile.iZero = static_cast<std::uint16_t>((tile.mTile - ws.Mosaic.mTileMin) * edge);
    tile.jZero = static_cast<std::uint16_t>((tile.nTile - ws.Mosaic.nTileMin) * edge);
  }
  ws.Mosaic.TileSpan =
      std::max(ws.Mosaic.mTileMax - ws.Mosaic.mTileMin, ws.Mosaic.nTileMax - ws.Mosaic.nTileMin) +
      1;
  if (static_cast<long long>(ws.Mosaic.TileSpan) * edge > 65535)
    throw RangeError("a mosaic of " + std::to_string(ws.Mosaic.TileSpan) +
                     " tiles a side at FPA size " + std::to_string(edge) +
                     " is wider than 65535 pixels");
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = ws.Mosaic.TileSpan * edge;
  ws.Mosaic.OverviewMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
  InstrumentImage image;
  image.MosaicName = ws.Mosaic.MosaicName;
  image.MachineType = "Agilent";
  image.WaveNo = DmdWaveNumbers(ws.Mosaic, tileHeader.Bands);
  image.Placed = true;
  image.Overview = InstrumentImage::OverviewValues::Clipped;
  image.Tiles = ws.Mosaic.FPAtiles;
  for (TileType& tile : image.Tiles)
    tile.FPAfileName =
        TileFileName(folder + StemOf(tile.FPAfileName), tile.mTile, tile.nTile, "spe");
  image.ReadTile = [&](std::size_t t, SpectralCube& cube) {
    ReadDmdTile(ws, host, files[t], cube);
    return true;
  };
  // "Abort process" leaves the folder as it was: no tile is kept without its machine data.
  if (!WriteInstrumentImage(ws, host, image, out)) {
    host.SetBusy(false);
    ws.Import.ConversionAborted = true;
  }
}

}  // namespace pelora
