// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ConvertMosaics.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "import/AgilentReader.h"
#include "import/EnviReader.h"
#include "import/PerkinElmerReader.h"
#include "tiles/Derivatives.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"
// The Bruker reader lives in its own unit; the dispatch names it once it is part of the build.
#if __has_include("import/BrukerReader.h")
#include "core/platform/Platform.h"
#include "import/BrukerReader.h"
#define PELORA_HAS_BRUKER_READER 1
#endif

namespace pelora {

const ConvertCommandInfo& ConvertCommandOf(ConvertFormat format) {
  static const ConvertCommandInfo agilent{"Convert .dmd tiles to .spe files",
                                          "Converted DMD (*.dmd)|*.DMD", "Agilent"};
  static const ConvertCommandInfo bruker{"Convert Bruker .dx files to .spe files",
                                         "Opus DX (*.DX)|*.DX", "Bruker"};
  static const ConvertCommandInfo perkinElmer{"Convert PerkinElmer .fsm files to .spe files",
                                              "PerkinElmer FSM (*.FSM|*.FSM", "PerkinElmer"};
  static const ConvertCommandInfo envi{"Convert ENVI files to .spe files",
                                       "ENVI format - load both a header and a data file (*.*|*.*",
                                       "Unknown ENVI"};
  switch (format) {
    case ConvertFormat::Agilent:
      return agilent;
    case ConvertFormat::Bruker:
      return bruker;
    case ConvertFormat::PerkinElmer:
      return perkinElmer;
    case ConvertFormat::Envi:
      return envi;
  }
  return agilent;
}

std::string MosaicLoadedCaption(const std::string& firstFile) {
  std::string folder = FolderOf(firstFile);
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return "Pelora v. 1.1.\xCE\xB2 - Mosaic loaded: " + folder;
}

void ResetMosaic(MosaicState& mosaic) {
  mosaic.OverviewMap.Clear();
  mosaic.mTileMax = 0;
  mosaic.nTileMax = 0;
  mosaic.mTileMin = 9999;
  mosaic.nTileMin = 9999;
  mosaic.nFPAtile = 0;
  mosaic.FPAsize = 0;
  mosaic.SpecFPArawMode.clear();
  mosaic.SpecFPAConvMode.clear();
  mosaic.FPAresolution = 0;
  mosaic.Measured = {};
}

std::vector<OverviewPoint> OverviewPoints(const MosaicState& mosaic) {
  std::vector<OverviewPoint> points;
  if (mosaic.MosaicMaxM <= 0 || mosaic.MosaicMaxN <= 0) return points;
  if (mosaic.OverviewMap.SizeX() < mosaic.MosaicMaxM ||
      mosaic.OverviewMap.SizeY() < mosaic.MosaicMaxN)
    throw RangeError("the overview map of " + std::to_string(mosaic.OverviewMap.SizeX()) + " x " +
                     std::to_string(mosaic.OverviewMap.SizeY()) +
                     " is smaller than the mosaic of " + std::to_string(mosaic.MosaicMaxM) + " x " +
                     std::to_string(mosaic.MosaicMaxN));
  points.reserve(static_cast<std::size_t>(mosaic.MosaicMaxM) *
                 static_cast<std::size_t>(mosaic.MosaicMaxN));
  for (int i = 0; i < mosaic.MosaicMaxM; ++i)
    for (int j = 0; j < mosaic.MosaicMaxN; ++j)
      points.push_back({j * static_cast<double>(mosaic.FPAresolution), mosaic.OverviewMap.At(i, j),
                        i * static_cast<double>(mosaic.FPAresolution)});
  return points;
}

void RunConverter(Workspace& ws, Host& host, ConvertFormat format,
                  const std::vector<std::string>& files) {
  switch (format) {
    case ConvertFormat::Agilent:
      ConvertDMDMosaic(ws, host, files);
      return;
    case ConvertFormat::PerkinElmer:
      ConvertFSMmosaic(ws, host, files);
      return;
    case ConvertFormat::Envi:
      ConvertENVImosaic(ws, host, files);
      return;
    case ConvertFormat::Bruker:
#ifdef PELORA_HAS_BRUKER_READER
      ConvertDXMosaic(ws, host, files);
      return;
#else
      throw ConvertError("the Bruker .dx converter is not part of this build");
#endif
  }
}

std::string ConvertedMosaicName(ConvertFormat format, const std::vector<std::string>& files) {
  if (files.empty()) return "";
  switch (format) {
    case ConvertFormat::Agilent:
      return AgilentMosaicName(files.front());
    case ConvertFormat::Envi:
      for (const auto& f : files)
        if (ToLower(ExtensionOf(f)) == ".hdr") return StemOf(f);
      return StemOf(files.front());
    case ConvertFormat::PerkinElmer:
      return StemOf(files.front());
    case ConvertFormat::Bruker:
#ifdef PELORA_HAS_BRUKER_READER
      return DxMosaicName(files.front());
#else
      return StemOf(files.front());
#endif
  }
  return StemOf(files.front());
}

std::vector<std::string> TilesOfOtherConversion(const std::string& folder,
                                                const std::string& mosaicName) {
  const std::string machineFile = folder + kMachineDataFileName;
  if (!FileExists(machineFile)) return {};
  Workspace owner;
  LoadMachineData(owner.Mosaic, machineFile);
  if (owner.Mosaic.MosaicName == mosaicName) return {};
  std::vector<std::string> others;
  // A file written before the mosaic's name was recorded belongs to the tiles beside it;
  // this mosaic's own earlier tiles are no others.
  for (const auto& t : TilesOfMachineData(machineFile))
    if (!owner.Mosaic.MosaicName.empty() || !IsTileOfMosaic(t, mosaicName)) others.push_back(t);
  return others;
}

namespace {

std::string TakenMessage(const std::string& folder, const std::vector<std::string>& tiles,
                         const std::string& mosaicName) {
  std::string listed;
  const std::size_t shown = std::min<std::size_t>(tiles.size(), 3);
  for (std::size_t k = 0; k < shown; ++k) listed += (k ? ", '" : "'") + tiles[k] + "'";
  if (tiles.size() > shown) listed += " and " + std::to_string(tiles.size() - shown) + " more";
  return FileMessage(folder + kMachineDataFileName,
                     "describes the tiles " + listed + " of another conversion; converting '" +
                         mosaicName +
                         "' here would replace it and leave them wrongly described, so nothing "
                         "was converted: convert into a new folder");
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

bool IsConvertedTileName(const std::string& path) {
  std::string ext = ExtensionOf(path);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".spe" || ext == "spe";
}

}  // namespace

ConvertOutcome ConvertMosaics(Workspace& ws, Host& host, ConvertFormat format) {
  FileDialog dialog;
  dialog.Title = ConvertCommandOf(format).MenuCaption;
  dialog.Filter = ConvertCommandOf(format).Filter;
  dialog.FileName = "";
  dialog.MultiSelect = true;
  std::vector<std::string> files = host.OpenFiles(dialog);
  if (files.empty()) return {};
  ws.Import.ConvertOutputFolder.clear();
  const std::string name = ConvertedMosaicName(format, files);
  const auto others = TilesOfOtherConversion(FolderOf(files.front()), name);
  if (!others.empty()) {
    host.Message(TakenMessage(FolderOf(files.front()), others, name));
    std::optional<std::string> dir = host.ChooseNewDirectory(FolderOf(files.front()));
    if (!dir) return {};
    ws.Import.ConvertOutputFolder = WithSeparator(*dir);
  }
  ConvertOutcome outcome;
  try {
    outcome = ConvertMosaicFiles(ws, host, format, files);
  } catch (...) {
    ws.Import.ConvertOutputFolder.clear();
    throw;
  }
  ws.Import.ConvertOutputFolder.clear();
  outcome.Attempted = true;
  return outcome;
}

ConvertOutcome ConvertMosaicFiles(Workspace& ws, Host& host, ConvertFormat format,
                                  const std::vector<std::string>& files) {
  ConvertOutcome outcome;
  if (files.empty()) return outcome;
  outcome.Caption = MosaicLoadedCaption(files.front());
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");

  LongOperation op(ws.User.Format, ws.Process, host, "Converting");
  op.ProgressMax(static_cast<int>(files.size()) - 1);
  // A converter that refuses the files (or whose machine data window is closed) writes
  // nothing, and the mosaic loaded before stays as it was.
  const Workspace before = ws;
  ws.Import.ConvertOutputFolder = WithSeparator(ws.Import.ConvertOutputFolder);
  const std::string outFolder = ws.Import.ConvertOutputFolder.empty()
                                    ? FolderOf(files.front())
                                    : ws.Import.ConvertOutputFolder;
  {
    const std::string name = ConvertedMosaicName(format, files);
    const auto others = TilesOfOtherConversion(outFolder, name);
    if (!others.empty()) throw MachineDataTakenError(TakenMessage(outFolder, others, name));
  }
  if (!ws.Import.ConvertOutputFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(platform::PathFromUtf8(ws.Import.ConvertOutputFolder), ec);
    if (ec)
      throw IoError(
          FileMessage(ws.Import.ConvertOutputFolder, "cannot be created: " + ec.message()));
  }
  ResetMosaic(ws.Mosaic);
  const std::string machineFile = outFolder + kMachineDataFileName;
  // An earlier conversion's choices in this folder are the defaults of this one when it was
  // of the same instrument; another instrument's pixel size or modes say nothing about these
  // files. What the instrument files state overrides either (each converter sets it).
  ws.Import.MachineSources = {};
  if (FileExists(machineFile)) {
    Workspace earlier;
    earlier.User.Format = ws.User.Format;
    LoadMachineData(earlier.Mosaic, machineFile);
    if (earlier.Mosaic.MachineType == ConvertCommandOf(format).MachineName) {
      auto& from = ws.Import.MachineSources;
      if (earlier.Mosaic.FPAsize != 0) {
        SetFPAsize(ws.Mosaic, earlier.Mosaic.FPAsize);
        from.FPAsize = MachineValueSource::MachineFile;
      }
      if (earlier.Mosaic.FPAresolution > 0) {
        ws.Mosaic.FPAresolution = earlier.Mosaic.FPAresolution;
        from.FPAresolution = MachineValueSource::MachineFile;
      }
      if (!earlier.Mosaic.SpecFPArawMode.empty()) {
        ws.Mosaic.SpecFPArawMode = earlier.Mosaic.SpecFPArawMode;
        from.RawMode = MachineValueSource::MachineFile;
      }
      if (!earlier.Mosaic.SpecFPAConvMode.empty()) {
        ws.Mosaic.SpecFPAConvMode = earlier.Mosaic.SpecFPAConvMode;
        from.ConvMode = MachineValueSource::MachineFile;
      }
      ws.Mosaic.MaxNtiles = earlier.Mosaic.MaxNtiles;
    } else {
      ws.Import.MachineSources.IgnoredFileMachine = earlier.Mosaic.MachineType;
    }
  }

  ws.Import.ConversionAborted = false;
  try {
    RunConverter(ws, host, format, files);
  } catch (...) {
    // A file that stops the converter leaves the description of the mosaic loaded before,
    // not a mix of it and the tiles converted so far.
    ws = before;
    throw;
  }
  if (ws.Import.ConversionAborted) {
    ws = before;
    ws.Import.ConversionAborted = true;
    return outcome;
  }

  if (ws.Process.AbortProcess) {
    // "Abort process": the mosaic is the tiles converted so far; the others still name
    // their instrument files, which no tile lookup can read.
    std::erase_if(ws.Mosaic.FPAtiles,
                  [](const TileType& t) { return !IsConvertedTileName(t.FPAfileName); });
    if (ws.Mosaic.nFPAtile >= ws.Mosaic.FPAtiles.size())
      ws.Mosaic.nFPAtile =
          ws.Mosaic.FPAtiles.empty()
              ? 0
              : static_cast<decltype(ws.Mosaic.nFPAtile)>(ws.Mosaic.FPAtiles.size() - 1);
  }
  // The mosaic loaded is where its tiles were written.
  if (!ws.Import.ConvertOutputFolder.empty())
    outcome.Caption = MosaicLoadedCaption(ws.Import.ConvertOutputFolder + kMachineDataFileName);
  if (!ws.Tile.CubeSPE.Empty()) ComputeDerivatives(ws.User.Settings, ws.Mosaic, ws.Tile);
  outcome.Overview = OverviewPoints(ws.Mosaic);
  op.Finish();
  ws.Tile.NoiseAvailable = false;
  ws.Analysis.ProbMapLoaded = false;  // the probabilities were of the mosaic before
  RecomputeExtents(ws.Mosaic);
  outcome.Ran = true;
  return outcome;
}

}  // namespace pelora
