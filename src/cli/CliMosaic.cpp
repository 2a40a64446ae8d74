#include "cli/CliMosaic.h"

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"

namespace pelora {

void CheckTileFilesForCli(const std::vector<std::string>& files) {
  for (const auto& f : files) {
    RefuseNonFile(f);
    if (!FileExists(f)) throw IoError(FileMessage(f, "is missing"));
    std::string wno = ChangeExtension(f, "wno");
    if (!FileExists(wno))
      throw IoError(FileMessage(wno, "is missing: the .spe and .wno files do not match"));
  }
}

void LoadMosaicForCli(Workspace& ws, CliContext& ctx, const std::vector<std::string>& files) {
  CheckTileFilesForCli(files);
  if (!LoadConvertedMosaic(ws, ctx.Host, files))
    throw IoError(FileMessage(FolderOf(files.front()) + kMachineDataFileName, "is missing"));
}

}  // namespace pelora
