// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ModeConversion.h"

#include <cmath>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/LongOperation.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"
#include "tiles/MachineData.h"
#include "tiles/TileFiles.h"

namespace pelora {

const std::vector<std::string>& ConvertFPAdataItems() {
  static const std::vector<std::string> items = {
      "Absorbance", "Transmittance (i.e. if you transmittance data are 0\u2264T\u22641)",
      "%Transmittance (i.e. if you transmittance data are 0\u2264T\u2264100)"};
  return items;
}

int ConvertFPAdataItemOfMode(const std::string& mode) {
  if (mode == "A") return 0;
  if (mode == "T") return 1;
  if (mode == "%T") return 2;
  return -1;
}

std::string ConvertFPAdataModeOfItem(int item) {
  switch (item) {
    case 0:
      return "A";
    case 1:
      return "T";
    case 2:
      return "%T";
    default:
      throw RangeError("item " + std::to_string(item) +
                       " is not one of the three spectrum formats");
  }
}

ConvertFPAdataSelection ReadModeConversionSelection(MosaicState& mosaic,
                                                    const std::string& firstTile) {
  const std::string machineData = FolderOf(firstTile) + kMachineDataFileName;
  if (!FileExists(machineData))
    throw IoError(FileMessage(machineData, "the machine data file is missing"));
  LoadMachineData(mosaic, machineData);
  ConvertFPAdataSelection s;
  s.Loaded = ConvertFPAdataItemOfMode(mosaic.SpecFPArawMode);
  s.ConvertTo = s.Loaded;
  return s;
}

void ConvertCubeMode(SpectralCube& cube, int fpaSize, const std::string& from,
                     const std::string& to) {
  enum class Pair { None, AtoT, AtoPctT, TtoA, PctTtoA } pair = Pair::None;
  if (from == "A" && to == "T") pair = Pair::AtoT;
  if (from == "A" && to == "%T") pair = Pair::AtoPctT;
  if (from == "T" && to == "A") pair = Pair::TtoA;
  if (from == "%T" && to == "A") pair = Pair::PctTtoA;
  const bool replaceAll = fpaSize == 128;
  const bool logarithm = pair == Pair::TtoA || pair == Pair::PctTtoA;
  if (pair == Pair::None && !replaceAll) return;
  float* v = cube.Data();
  const std::size_t count = cube.Size();
  for (std::size_t i = 0; i < count; ++i) {
    float x = v[i];
    if (pair == Pair::AtoT) x = static_cast<float>(std::pow(10.0, -static_cast<double>(x)));
    if (pair == Pair::AtoPctT)
      x = static_cast<float>(100.0 * std::pow(10.0, -static_cast<double>(x)));
    // A logarithm of a value not above 0 would store an infinity or not-a-number.
    if ((replaceAll || logarithm) && !(x > 0)) x = 1e-6f;
    if (pair == Pair::TtoA) x = static_cast<float>(-std::log10(static_cast<double>(x)));
    if (pair == Pair::PctTtoA) x = static_cast<float>(2.0 - std::log10(static_cast<double>(x)));
    v[i] = x;
  }
}

void WriteConvertedTile(const MosaicState& mosaic, LoadedTile& tile, const std::string& fileName) {
  ConvertCubeMode(tile.CubeSPE, tile.CubeSPE.Edge(), mosaic.SpecFPArawMode, mosaic.SpecFPAConvMode);
  WriteBandRecords(ChangeExtension(fileName, "spe"), tile.CubeSPE, mosaic.nWaveNo);
  WriteWaveNumbers(ChangeExtension(fileName, "wno"), mosaic.WaveNo, mosaic.nWaveNo);
}

namespace {

std::string CanonicalFolder(const std::string& folder) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(
      std::filesystem::absolute(platform::PathFromUtf8(folder.empty() ? "." : folder)), ec);
  std::string s =
      platform::Utf8FromPath((ec ? platform::PathFromUtf8(folder) : p).lexically_normal());
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> ConvertFPAdataOK(Workspace& ws, Host& host,
                                          const std::vector<std::string>& tiles,
                                          const std::string& fromMode, const std::string& toMode,
                                          const std::string& outDir) {
  std::vector<std::string> written;
  if (tiles.empty()) return written;
  ConvertFPAdataModeOfItem(ConvertFPAdataItemOfMode(fromMode));
  ConvertFPAdataModeOfItem(ConvertFPAdataItemOfMode(toMode));
  // Every input is checked before the first file is written, so a missing .wno
  // cannot leave a tile with another tile's wavenumbers.
  const std::string target = CanonicalFolder(outDir);
  for (const auto& t : tiles) {
    if (!FileExists(t)) throw IoError(FileMessage(t, "the tile file is missing"));
    if (!FileExists(ChangeExtension(t, "wno")))
      throw IoError(FileMessage(ChangeExtension(t, "wno"), "The .spe and .wno files do not match"));
    if (CanonicalFolder(FolderOf(t)) == target)
      throw IoError(FileMessage(
          outDir, "is the folder of the source tiles; the converted tiles need a new directory"));
  }
  std::error_code ec;
  std::filesystem::create_directories(platform::PathFromUtf8(outDir), ec);
  if (ec || !std::filesystem::is_directory(platform::PathFromUtf8(outDir)))
    throw IoError(FileMessage(
        outDir, "the directory cannot be created" + (ec ? ": " + ec.message() : std::string())));

  LongOperation op(ws.User.Format, ws.Process, host, "Converting");
  op.ProgressMax(static_cast<int>(tiles.size()) - 1);
  ws.Mosaic.SpecFPArawMode = fromMode;
  ws.Mosaic.SpecFPAConvMode = toMode;
  const std::string dir = outDir.back() == '/' ? outDir : outDir + "/";
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    LoadConvertedTile(ws.Mosaic, ws.Tile, host, tiles[t]);
    const std::string out = dir + FileNameOf(tiles[t]);
    WriteConvertedTile(ws.Mosaic, ws.Tile, out);
    written.push_back(ChangeExtension(out, "spe"));
    op.Step(static_cast<int>(t));
  }
  // The machine data name the target mode as the raw mode of the new tiles.
  const std::string machine = ws.Mosaic.MachineType;
  ws.Mosaic.MachineType = "Agilent";
  ws.Mosaic.SpecFPArawMode = toMode;
  try {
    WriteMachineData(ws.User.Format, ws.Mosaic, dir + kMachineDataFileName,
                     MachineDataLines::FirstFour);
  } catch (...) {
    ws.Mosaic.MachineType = machine;
    ws.Mosaic.SpecFPArawMode = fromMode;
    throw;
  }
  ws.Mosaic.MachineType = machine;
  ws.Mosaic.SpecFPArawMode = fromMode;
  op.Finish();
  return written;
}

}  // namespace pelora
