#include "project/ProjectRelocation.h"

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"

namespace fs = std::filesystem;

namespace pelora {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

PathRepairQuestion FindMovedProjectFiles(Workspace& ws) {
  PathRepairQuestion q;
  ws.ProjectPathsChanged = false;
  for (std::size_t k = 0; k < ws.FPAtiles.size(); ++k) {
    const std::string& name = ws.FPAtiles[k].FPAfileName;
    if (FileExists(name)) continue;
    ws.ProjectPathsChanged = true;
    ws.MissingTileIndex = static_cast<std::uint16_t>(k);
    q.TilesMissing = true;
    q.TileLines = {"The file path " + FolderOf(name) + " is not valid",
                   "You probably have moved the files. To rectify this issue, you need to show "
                   "Pelora where to find "
                   "the *.spe files.",
                   "You do this by chosing one arbitrary *.spe file in the correct directory, and "
                   "Pelora then uses "
                   "the directory of this file to rectify the error"};
  }
  if (!ws.FPAtiles.empty())
    q.OldTileFolder = FolderOf(ws.FPAtiles.at(ws.MissingTileIndex).FPAfileName);
  q.OldLibraryFile = ws.RefSpecFile;
  if (!FileExists(ws.RefSpecFile)) {
    ws.ProjectPathsChanged = true;
    q.LibraryMissing = true;
    q.LibraryLines = {"The file path " + ws.RefSpecFile + " is not valid",
                      "You probably have moved the files. To rectify this issue, you need to show "
                      "Pelora where to "
                      "find the reference spectra file."};
  }
  return q;
}

void SetNewTileDirectory(Workspace& ws, const std::string& folderOrFile) {
  std::error_code ec;
  std::string folder;
  if (fs::is_directory(folderOrFile, ec))
    folder = folderOrFile;
  else if (fs::is_regular_file(folderOrFile, ec))
    folder = FolderOf(folderOrFile);
  else
    throw IoError(FileMessage(folderOrFile, "new location of the .spe files does not exist"));
  ws.NewTileDirectory = folder;
  for (TileType& t : ws.FPAtiles) t.FPAfileName = JoinPath(folder, FileNameOf(t.FPAfileName));
}

void SetNewRefSpecFile(Workspace& ws, const std::string& file) {
  if (!FileExists(file))
    throw IoError(FileMessage(file, "new reference spectra file does not exist"));
  ws.RefSpecFile = file;
  ws.ProjectPathsChanged = true;
}

void RepairProjectPaths(Workspace& ws, Host& host) {
  PathRepairQuestion q = FindMovedProjectFiles(ws);
  if (!ws.ProjectPathsChanged) return;
  PathRepairAnswer a = host.RepairProjectPaths(q);
  if (a.TileFolder) SetNewTileDirectory(ws, *a.TileFolder);
  if (a.LibraryFile) SetNewRefSpecFile(ws, *a.LibraryFile);
}

}  // namespace pelora
