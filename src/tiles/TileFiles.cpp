// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"
#include "tiles/TileReadAhead.h"

namespace pelora {

namespace {

constexpr std::uintmax_t kMaxBands = 65535;

// One open binary file; closed on every way out so no file stays open between commands.
class InFile {
 public:
  explicit InFile(const std::string& path) : path_(path) {
    RefuseNonFile(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::PathFromUtf8(path), ec))
      throw IoError(FileMessage(path, "is missing"));
    size_ = std::filesystem::file_size(platform::PathFromUtf8(path), ec);
    if (ec) throw IoError(FileMessage(path, "cannot be read: " + ec.message()));
    f_ = platform::OpenStream(path, "rb");
    if (!f_)
      throw IoError(
          FileMessage(path, "cannot be opened: " + std::generic_category().message(errno)));
  }
  ~InFile() {
    if (f_) std::fclose(f_);
  }
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  std::uintmax_t Size() const { return size_; }
  void Seek(std::uintmax_t offset) {
    if (std::fseek(f_, static_cast<long>(offset), SEEK_SET) != 0)
      throw IoError(FileMessage(path_, "cannot seek to byte " + std::to_string(offset)));
  }
  // Straight into the caller's memory from any offset; several threads may read at once.
  void ReadAt(void* out, std::size_t bytes, std::uintmax_t offset) {
    auto* p = static_cast<char*>(out);
    while (bytes > 0) {
      const long n = platform::ReadAt(f_, p, bytes, offset);
      if (n <= 0)
        throw IoError(FileMessage(path_, "could not be read at byte " + std::to_string(offset) +
                                             (n < 0 ? ": " + std::generic_category().message(errno)
                                                    : std::string(": the file ended"))));
      p += n;
      bytes -= static_cast<std::size_t>(n);
      offset += static_cast<std::uintmax_t>(n);
    }
  }
  // One call per record, straight into the caller's memory.
  void Read(void* out, std::size_t bytes, std::uintmax_t offset) {
    if (std::fread(out, 1, bytes, f_) != bytes)
      throw IoError(FileMessage(path_, "could not be read at byte " + std::to_string(offset)));
  }

 private:
  std::string path_;
  std::uintmax_t size_ = 0;
  std::FILE* f_ = nullptr;
};

int RecordCount(const std::string& path, std::uintmax_t fileBytes, std::size_t recordBytes) {
  std::uintmax_t n = fileBytes / recordBytes;
  if (n == 0)
    throw IoError(FileMessage(path, std::to_string(fileBytes) +
                                        " bytes is less than one band record of " +
                                        std::to_string(recordBytes) + " bytes"));
  if (n > kMaxBands)
    throw RangeError(FileMessage(
        path, std::to_string(n) + " band records are more than the 65535 a tile can hold"));
  return static_cast<int>(n);
}

int CheckedEdge(const MosaicState& mosaic) {
  if (!FPAsizeValid(mosaic))
    throw RangeError("FPA size " + std::to_string(mosaic.FPAsize) +
                     " is not 16, 32, 64 or 128 (machine data '" + mosaic.MachineDataFile + "')");
  return mosaic.FPAsize;
}

}  // namespace

int ReadTileCube(const std::string& path, int edge, SpectralCube& cube) {
  const std::size_t rec = BandRecordBytes(edge);
  int bands = 0;
  std::unique_ptr<InFile> f;
  try {
    f = std::make_unique<InFile>(path);
    bands = RecordCount(path, f->Size(), rec);
  } catch (...) {
    cube.Resize(edge, 0);
    throw;
  }
  // Every record is read below (or zeroed when a read fails), so the cube is not
  // cleared first: a tile of 712 bands is 47 MB.
  cube.Reshape(edge, bands);
  // One thread copies a tile out of the page cache at about 5 GB/s, slower than the
  // analysis uses it: a few threads each read one run of records.
  const int readers = std::clamp(bands / 64, 1, 4);
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(readers));
  auto readPart = [&](int k) {
    const int b0 = bands * k / readers, b1 = bands * (k + 1) / readers;
    try {
      f->ReadAt(cube.Band(b0), rec * static_cast<std::size_t>(b1 - b0),
                static_cast<std::uintmax_t>(b0) * rec);
    } catch (...) {
      errors[static_cast<std::size_t>(k)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (int k = 1; k < readers; ++k) threads.emplace_back(readPart, k);
  readPart(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) {
      std::memset(cube.Data(), 0, rec * static_cast<std::size_t>(bands));
      std::rethrow_exception(e);
    }
  return bands;
}

namespace {

void ReadWaveNumbers(const std::string& path, int count, std::vector<float>& waveNo) {
  InFile f(path);
  std::uintmax_t need = static_cast<std::uintmax_t>(count) * 4;
  if (f.Size() < need)
    throw IoError(FileMessage(path, "holds " + std::to_string(f.Size() / 4) +
                                        " wavenumbers where the tile has " + std::to_string(count) +
                                        " bands"));
  std::vector<float> values(static_cast<std::size_t>(count));
  f.Read(values.data(), need, 0);
  for (std::size_t k = 0; k < values.size(); ++k)
    CheckFinite(values[k], path, "wavenumber " + std::to_string(k + 1));
  waveNo = std::move(values);
}

}  // namespace

std::size_t BandRecordBytes(int fpaSize) {
  return static_cast<std::size_t>(fpaSize) * static_cast<std::size_t>(fpaSize) * sizeof(float);
}

int CountBandRecords(const MosaicState& mosaic, const std::string& speFile) {
  int edge = CheckedEdge(mosaic);
  RefuseNonFile(speFile);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(platform::PathFromUtf8(speFile), ec))
    throw IoError(FileMessage(speFile, "is missing"));
  auto size = std::filesystem::file_size(platform::PathFromUtf8(speFile), ec);
  if (ec) throw IoError(FileMessage(speFile, "cannot be read: " + ec.message()));
  return RecordCount(speFile, size, BandRecordBytes(edge));
}

bool LoadConvertedTile(MosaicState& mosaic, LoadedTile& tile, Host& host,
                       const std::string& speFile) {
  if (!FPAsizeValid(mosaic)) tile.CubeSPE.Clear();
  int edge = CheckedEdge(mosaic);
  int bands = TakeTileReadAhead(speFile, edge, tile.CubeSPE)
                  ? tile.CubeSPE.Bands()
                  : ReadTileCube(speFile, edge, tile.CubeSPE);
  tile.DerivativesPending = true;  // until they are read or computed for these spectra
  mosaic.nWaveNo = static_cast<std::uint16_t>(bands);
  if (edge == 128 && tile.NoiseAvailable) {
    tile.NoiseFileName = ChangeExtension(speFile, "noi");
    ReadNoiseFile(tile.NoiseFileName, tile.NoiseData);
  }
  return ReadTileWaveNumbers(mosaic, host, speFile, bands);
}

bool ReadTileWaveNumbers(MosaicState& mosaic, Host& host, const std::string& speFile, int bands) {
  std::string wno = ChangeExtension(speFile, "wno");
  RefuseNonFile(wno);
  if (!FileExists(wno)) {
    host.Message("The .spe and .wno files do not match");
    host.SetBusy(false);
    return false;
  }
  ReadWaveNumbers(wno, bands, mosaic.WaveNo);
  return true;
}

int ReadTileBand(const MosaicState& mosaic, const std::string& speFile, int band,
                 std::vector<float>& out) {
  int edge = CheckedEdge(mosaic);
  InFile f(speFile);
  std::size_t rec = BandRecordBytes(edge);
  int bands = RecordCount(speFile, f.Size(), rec);
  if (band < 0 || band >= bands)
    throw RangeError(FileMessage(speFile, "band " + std::to_string(band) +
                                              " does not exist in a tile of " +
                                              std::to_string(bands) + " bands"));
  out.resize(static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge));
  std::uintmax_t offset = static_cast<std::uintmax_t>(band) * rec;
  f.Seek(offset);
  f.Read(out.data(), rec, offset);
  return bands;
}

bool CheckTileCompanions(const MosaicState& mosaic, const LoadedTile& tile, Host& host,
                         const std::string& speFile, int bands) {
  // The same checks a whole load makes, without keeping what it would read.
  if (mosaic.FPAsize == 128 && tile.NoiseAvailable) {
    std::string noi = ChangeExtension(speFile, "noi");
    InFile f(noi);
    if (f.Size() < NoiseRecord::kBytes)
      throw IoError(FileMessage(noi, std::to_string(f.Size()) +
                                         " bytes is less than the noise record of " +
                                         std::to_string(NoiseRecord::kBytes) + " bytes"));
  }
  std::string wno = ChangeExtension(speFile, "wno");
  RefuseNonFile(wno);
  if (!FileExists(wno)) {
    host.Message("The .spe and .wno files do not match");
    host.SetBusy(false);
    return false;
  }
  InFile f(wno);
  if (f.Size() < static_cast<std::uintmax_t>(bands) * 4)
    throw IoError(FileMessage(wno, "holds " + std::to_string(f.Size() / 4) +
                                       " wavenumbers where the tile has " + std::to_string(bands) +
                                       " bands"));
  return true;
}

void ReadSP1andSP2(const AnalysisSettings& settings, MosaicState& mosaic, LoadedTile& tile) {
  // A derivative file must match the spectra it belongs to, or every later band index would be off.
  int speBands = tile.CubeSPE.Bands();
  int edge = CheckedEdge(mosaic);
  // Only the derivatives that are read are kept; the other cube must not hold an earlier tile's.
  if (!settings.Include2ndDerivative) tile.CubeSP2.Resize(edge, 0);
  auto readOne = [&](const std::string& path, SpectralCube& cube) {
    int bands = ReadTileCube(path, edge, cube);
    if (speBands > 0 && bands != speBands)
      throw IoError(FileMessage(path, "holds " + std::to_string(bands) +
                                          " bands where the .spe holds " +
                                          std::to_string(speBands)));
    mosaic.nWaveNo = static_cast<std::uint16_t>(bands);
  };
  readOne(tile.Sp1FileName, tile.CubeSP1);
  if (settings.Include2ndDerivative) readOne(tile.Sp2FileName, tile.CubeSP2);
  tile.DerivativesPending = false;
}

void WriteBandRecords(const std::string& path, const SpectralCube& cube, int bands) {
  if (bands < 0 || bands > cube.Bands())
    throw RangeError(FileMessage(path, "cannot write " + std::to_string(bands) +
                                           " bands from a cube of " +
                                           std::to_string(cube.Bands())));
  WriteFileAtomic(path, cube.Data(),
                  cube.BandSize() * static_cast<std::size_t>(bands) * sizeof(float));
}

void WriteWaveNumbers(const std::string& path, const std::vector<float>& waveNo, int count) {
  if (count < 0 || static_cast<std::size_t>(count) > waveNo.size())
    throw RangeError(FileMessage(path, "cannot write " + std::to_string(count) +
                                           " wavenumbers from " + std::to_string(waveNo.size())));
  WriteFileAtomic(path, waveNo.data(), static_cast<std::size_t>(count) * sizeof(float));
}

void WriteNoiseFile(const std::string& path, const NoiseRecord& noise) {
  if (noise.planes.size() != 6 * NoiseRecord::kPlane)
    throw RangeError(FileMessage(path, "the noise record holds " +
                                           std::to_string(noise.planes.size()) +
                                           " values instead of six planes of 128 x 128"));
  WriteFileAtomic(path, noise.planes.data(), NoiseRecord::kBytes);
}

void ReadNoiseFile(const std::string& path, NoiseRecord& noise) {
  InFile f(path);
  if (f.Size() < NoiseRecord::kBytes)
    throw IoError(FileMessage(path, std::to_string(f.Size()) +
                                        " bytes is less than the noise record of " +
                                        std::to_string(NoiseRecord::kBytes) + " bytes"));
  noise.planes.resize(6 * NoiseRecord::kPlane);
  f.Read(noise.planes.data(), NoiseRecord::kBytes, 0);
}

}  // namespace pelora
