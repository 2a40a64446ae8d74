// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliMosaic.h"

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"

namespace pelora {

namespace {
// The .ini files a user has at hand beside the tiles are named for what they are, with
// where they belong, rather than reported as tiles without their .wno.
void RefuseOtherKinds(const std::string& file) {
  if (ToLower(ExtensionOf(file)) != ".ini") return;
  if (FileNameOf(file) == kMachineDataFileName)
    throw IoError(FileMessage(file,
                              "is the machine data of a mosaic, not a tile: give the tiles "
                              "(.spe) that lie beside it"));
  throw IoError(FileMessage(file,
                            "is a project, not a tile (.spe): the commands take a project with "
                            "--project (pelora-cli project --project FILE describes it)"));
}
}  // namespace

void CheckTileFilesForCli(const std::vector<std::string>& files) {
  for (const auto& f : files) {
    RefuseNonFile(f);
    RefuseOtherKinds(f);
    if (!FileExists(f)) throw IoError(FileMessage(f, "is missing"));
    std::string wno = ChangeExtension(f, "wno");
    if (!FileExists(wno))
      throw IoError(FileMessage(wno, "is missing: the .spe and .wno files do not match"));
  }
}

void LoadMosaicForCli(const UserSettings& user, MosaicState& mosaic, LoadedTile& tile,
                      AnalysisResults& analysis, ProcessControl& process, CliContext& ctx,
                      const std::vector<std::string>& files, MosaicLoadNeeds needs) {
  CheckTileFilesForCli(files);
  // Said once, here, rather than by the load's own message and then again as the error.
  const std::string machineData = FolderOf(files.front()) + kMachineDataFileName;
  if (!FileExists(machineData))
    throw IoError(FileMessage(machineData,
                              "is missing: the machine data that convert writes "
                              "beside the tiles must lie there with them"));
  if (!LoadConvertedMosaic(user, mosaic, tile, analysis, process, ctx.Host, files, needs))
    throw IoError(FileMessage(machineData, "could not be loaded"));
}

}  // namespace pelora
