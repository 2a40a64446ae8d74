// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/PerkinElmerReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/SpectroscopyMode.h"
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
constexpr std::size_t kHeaderPrefix = 1u << 20;  // the header's texts fit well within this
}

FsmHeader ParseFsmHeader(const std::uint8_t* data, std::size_t size, std::uintmax_t fileSize,
                         const std::string& fileName) {
  // Another format's bytes would be read as sizes and wavenumbers.
  if (size < 4 || std::memcmp(data, "PEPE", 4) != 0)
    throw IoError(FileMessage(fileName,
                              "does not begin with \"PEPE\", the signature of a "
                              "PerkinElmer .fsm image"));
  ByteReader r(data, size, fileName);
  FsmHeader h;
  auto text = [&]() {
    std::int16_t len = r.I16();
    if (len < 0)
      throw IoError(
          FileMessage(fileName, "a text of the header has the length " + std::to_string(len)));
    std::string s(static_cast<std::size_t>(len), '\0');
    r.Raw(s.data(), s.size());
    return s;
  };
  r.Skip(4 + 40);
  r.I16();
  r.I32();
  text();
  double d[10];
  for (double& v : d) v = r.F64();
  h.PixelStepX = d[0];
  h.WaveStep = d[2];
  h.LastWave = d[4];
  h.nx = r.I32();
  h.ny = r.I32();
  h.nz = r.I32();
  for (int k = 0; k < 4; ++k) h.Labels.push_back(text());
  r.I16();
  std::int32_t skip = r.I32();
  if (skip < 0)
    throw IoError(
        FileMessage(fileName, "the block after the labels has the size " + std::to_string(skip)));
  h.DataOffset = r.Pos() + static_cast<std::uintmax_t>(skip);
  if (h.nx <= 0 || h.ny <= 0 || h.nz <= 0 || h.nz > 65535)
    throw IoError(FileMessage(fileName, "the header announces " + std::to_string(h.nx) + " x " +
                                            std::to_string(h.ny) + " spectra of " +
                                            std::to_string(h.nz) + " points, which is no image"));
  // Every band's wavenumber is LastWave - b * WaveStep, stored as a Single; the pixel
  // step is the resolution.
  CheckNonZero(h.WaveStep, fileName, "the wavenumber step of the header");
  FiniteFloat(h.LastWave, fileName, "the last wavenumber of the header");
  FiniteFloat(h.LastWave - (h.nz - 1) * h.WaveStep, fileName,
              "wavenumber " + std::to_string(h.nz) + " of the header's axis");
  CheckPositive(h.PixelStepX, fileName, "the pixel step of the header");
  const std::uintmax_t need = h.DataOffset + static_cast<std::uintmax_t>(h.nx) *
                                                 static_cast<std::uintmax_t>(h.ny) *
                                                 static_cast<std::uintmax_t>(h.BlockBytes());
  if (fileSize < need)
    throw IoError(FileMessage(
        fileName, std::to_string(fileSize) + " bytes is less than the " + std::to_string(need) +
                      " bytes of " + std::to_string(h.nx) + " x " + std::to_string(h.ny) +
                      " spectra of " + std::to_string(h.nz) + " points its header announces"));
  return h;
}

FsmHeader ReadFsmHeader(const std::string& path) {
  BlockFile file(path);
  std::vector<std::uint8_t> prefix(
      static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), kHeaderPrefix)));
  file.ReadAt(0, prefix.data(), prefix.size());
  return ParseFsmHeader(prefix.data(), prefix.size(), file.Size(), path);
}

std::vector<float> FsmWaveNumbers(const FsmHeader& h) {
  std::vector<float> w(static_cast<std::size_t>(h.nz));
  for (int b = 0; b < h.nz; ++b)
    w[static_cast<std::size_t>(b)] = static_cast<float>(h.LastWave - b * h.WaveStep);
  return w;
}

void LoadTileFromFSMfile(Workspace& ws, Host& host, std::string& perkinElmerFileName) {
  const std::string& path = perkinElmerFileName;
  BlockFile file(path);
  FsmHeader h;
  {
    std::vector<std::uint8_t> prefix(
        static_cast<std::size_t>(std::min<std::uintmax_t>(file.Size(), kHeaderPrefix)));
    file.ReadAt(0, prefix.data(), prefix.size());
    h = ParseFsmHeader(prefix.data(), prefix.size(), file.Size(), path);
  }
  ws.Mosaic.SpecFPArawMode = h.Labels[3];
  ws.Mosaic.FPAresolution = static_cast<float>(std::round(h.PixelStepX * 100.0) / 100.0);
  ws.Import.MachineSources.RawMode = ws.Import.MachineSources.FPAresolution =
      MachineValueSource::Header;
  // The file states its own mode: the raw-mode list is not the user's to change.
  if (!AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, false)) {
    ws.Import.ConversionAborted = true;
    return;
  }
  SetBoundaries(ws.User, ws.Mosaic);

  const int edge = ws.Mosaic.FPAsize;
  const int cols = (h.nx + edge - 1) / edge;
  const int rows = (h.ny + edge - 1) / edge;
  if (static_cast<long long>(cols) * edge > 65535 || static_cast<long long>(rows) * edge > 65535)
    throw RangeError(FileMessage(path, "an image of " + std::to_string(h.nx) + " x " +
                                           std::to_string(h.ny) +
                                           " pixels is wider than 65535 pixels"));
  const std::string folder =
      ws.Import.ConvertOutputFolder.empty() ? FolderOf(path) : ws.Import.ConvertOutputFolder;
  InstrumentImage image;
  image.MosaicName = StemOf(path);
  image.MachineType = "PerkinElmer";
  image.WaveNo = FsmWaveNumbers(h);
  image.Tiles = TileGrid(folder + StemOf(path), h.nx, h.ny, edge);
  image.ImageI = h.nx;
  image.ImageJ = h.ny;

  const std::size_t block = h.BlockBytes();
  const std::string rawMode = ws.Mosaic.SpecFPArawMode, convMode = ws.Mosaic.SpecFPAConvMode;
  std::vector<std::uint8_t> slab;
  int slabRow = -1;
  std::vector<float> spectrum(static_cast<std::size_t>(h.nz));
  image.ReadTile = [&](std::size_t t, SpectralCube& tileCube) {
    const int row = static_cast<int>(t) / cols, col = static_cast<int>(t) % cols;
    const int y0 = row * edge, y1 = std::min(h.ny, y0 + edge);
    if (row != slabRow) {
      // The spectra of one row of tiles lie together in the file: one read each.
      slab.resize(static_cast<std::size_t>(y1 - y0) * static_cast<std::size_t>(h.nx) * block);
      file.ReadAt(h.DataOffset +
                      static_cast<std::uintmax_t>(y0) * static_cast<std::uintmax_t>(h.nx) * block,
                  slab.data(), slab.size());
      slabRow = row;
    }
    std::fill(tileCube.Data(), tileCube.Data() + tileCube.Size(), 0.0f);
    const int x0 = col * edge, x1 = std::min(h.nx, x0 + edge);
    // Column outer, row inner: neighbouring rows are neighbouring cells of each band record.
    float* cube = tileCube.Data();
    const std::size_t plane = tileCube.BandSize();
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p =
            slab.data() + (static_cast<std::size_t>(y - y0) * h.nx + x) * block + 6;
        std::memcpy(spectrum.data(), p, spectrum.size() * 4);
        ConvertValuesGuarded(spectrum.data(), spectrum.size(), rawMode, convMode);
        // Point s goes to band nz - 1 - s.
        const std::size_t cell =
            static_cast<std::size_t>(x - x0) * edge + static_cast<std::size_t>(y - y0);
        for (std::size_t s = 0; s < spectrum.size(); ++s)
          cube[(spectrum.size() - 1 - s) * plane + cell] = spectrum[s];
      }
    return true;
  };
  ConversionFiles out(folder);
  // "Abort process" leaves the folder as it was: no tile is kept without its machine data.
  if (!WriteInstrumentImage(ws, host, image, out)) {
    host.SetBusy(false);
    ws.Import.ConversionAborted = true;
  }
}

void ConvertFSMmosaic(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  if (files.empty()) return;
  // One .fsm is one image; others given with it would be left out without a word.
  if (files.size() > 1)
    throw ConvertError(FileMessage(files[1],
                                   "is a second .fsm file: a PerkinElmer image is "
                                   "converted on its own, one .fsm at a time"));
  // A small image is proposed the smallest FPA size that holds it, so that it is one tile
  // with few empty cells; a larger image is cut into tiles of the size in use (64 at first).
  const FsmHeader h = ReadFsmHeader(files.front());
  if (const int holding = SmallestFPAsizeHolding(h.nx, h.ny); holding > 0) {
    SetFPAsize(ws.Mosaic, holding);
    ws.Import.MachineSources.FPAsize = MachineValueSource::Header;
  } else if (ws.Mosaic.FPAsize == 0) {
    SetFPAsize(ws.Mosaic, 64);
  }
  std::string first = files.front();
  LoadTileFromFSMfile(ws, host, first);
  ws.Mosaic.MosaicMaxM = 0;
  ws.Mosaic.MosaicMaxN = 0;
}

}  // namespace pelora
