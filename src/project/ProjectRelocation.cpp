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
  ws.Project.ProjectPathsChanged = false;
  for (std::size_t k = 0; k < ws.Mosaic.FPAtiles.size(); ++k) {
    const std::string& name = ws.Mosaic.FPAtiles[k].FPAfileName;
    if (FileExists(name)) continue;
    ws.Project.ProjectPathsChanged = true;
    ws.Mosaic.MissingTileIndex = static_cast<std::uint16_t>(k);
    q.TilesMissing = true;
    q.MissingTileFile = name;
    q.TileLines = {"The file path " + FolderOf(name) + " is not valid",
                   "You probably have moved the files. To rectify this issue, you need to show "
                   "Pelora where to find "
                   "the *.spe files.",
                   "You do this by chosing one arbitrary *.spe file in the correct directory, and "
                   "Pelora then uses "
                   "the directory of this file to rectify the error"};
  }
  if (!ws.Mosaic.FPAtiles.empty())
    q.OldTileFolder = FolderOf(ws.Mosaic.FPAtiles.at(ws.Mosaic.MissingTileIndex).FPAfileName);
  q.OldLibraryFile = ws.Library.RefSpecFile;
  q.ProjectFile = ws.Project.ProjectFileName;
  if (!FileExists(ws.Library.RefSpecFile)) {
    ws.Project.ProjectPathsChanged = true;
    q.LibraryMissing = true;
    q.LibraryLines = {"The file path " + ws.Library.RefSpecFile + " is not valid",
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
  ws.Mosaic.NewTileDirectory = folder;
  for (TileType& t : ws.Mosaic.FPAtiles)
    t.FPAfileName = JoinPath(folder, FileNameOf(t.FPAfileName));
}

void SetNewRefSpecFile(Workspace& ws, const std::string& file) {
  if (!FileExists(file))
    throw IoError(FileMessage(file, "new reference spectra file does not exist"));
  ws.Library.RefSpecFile = file;
  ws.Project.ProjectPathsChanged = true;
}

namespace {

// Where a file named in a project may lie when it is not where the name says: a
// relative name taken from the project's own folder, or the bare name beside it.
std::string BesideTheProject(const std::string& projectFolder, const std::string& name) {
  if (projectFolder.empty()) return {};
  if (!name.empty() && name.front() != '/') {
    const std::string relative = JoinPath(projectFolder, name);
    if (FileExists(relative)) return relative;
  }
  const std::string beside = JoinPath(projectFolder, FileNameOf(name));
  return FileExists(beside) ? beside : std::string();
}

}  // namespace

void RepairProjectPaths(Workspace& ws, Host& host) {
  PathRepairQuestion q = FindMovedProjectFiles(ws);
  if (!ws.Project.ProjectPathsChanged) return;
  // A project moved together with its files (or made with names relative to another
  // folder) finds them in its own folder; only what is not there is asked for.
  const std::string projectFolder = ws.Project.ProjectFileName.empty()
                                        ? std::string()
                                        : FolderOf(ExpandFileName(ws.Project.ProjectFileName));
  bool repaired = false;
  if (q.TilesMissing && !ws.Mosaic.FPAtiles.empty()) {
    bool allThere = true;
    std::vector<std::string> found;
    for (const TileType& t : ws.Mosaic.FPAtiles) {
      found.push_back(FileExists(t.FPAfileName) ? t.FPAfileName
                                                : BesideTheProject(projectFolder, t.FPAfileName));
      allThere = allThere && !found.back().empty();
    }
    if (allThere) {
      for (std::size_t k = 0; k < found.size(); ++k) ws.Mosaic.FPAtiles[k].FPAfileName = found[k];
      ws.Mosaic.NewTileDirectory = FolderOf(found.front());
      repaired = true;
    }
  }
  if (q.LibraryMissing) {
    const std::string library = BesideTheProject(projectFolder, ws.Library.RefSpecFile);
    if (!library.empty()) {
      ws.Library.RefSpecFile = library;
      repaired = true;
    }
  }
  if (repaired) {
    q = FindMovedProjectFiles(ws);
    ws.Project.ProjectPathsChanged = true;  // the project is saved again with the names that work
    if (!q.TilesMissing && !q.LibraryMissing) return;
  }
  PathRepairAnswer a = host.RepairProjectPaths(q);
  if (a.TileFolder) SetNewTileDirectory(ws, *a.TileFolder);
  if (a.LibraryFile) SetNewRefSpecFile(ws, *a.LibraryFile);
}

}  // namespace pelora
