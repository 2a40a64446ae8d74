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
    q.MissingTileFile = name;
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
  q.ProjectFile = ws.ProjectFileName;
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
  if (!ws.ProjectPathsChanged) return;
  // A project moved together with its files (or made with names relative to another
  // folder) finds them in its own folder; only what is not there is asked for.
  const std::string projectFolder =
      ws.ProjectFileName.empty() ? std::string() : FolderOf(ExpandFileName(ws.ProjectFileName));
  bool repaired = false;
  if (q.TilesMissing && !ws.FPAtiles.empty()) {
    bool allThere = true;
    std::vector<std::string> found;
    for (const TileType& t : ws.FPAtiles) {
      found.push_back(FileExists(t.FPAfileName) ? t.FPAfileName
                                                : BesideTheProject(projectFolder, t.FPAfileName));
      allThere = allThere && !found.back().empty();
    }
    if (allThere) {
      for (std::size_t k = 0; k < found.size(); ++k) ws.FPAtiles[k].FPAfileName = found[k];
      ws.NewTileDirectory = FolderOf(found.front());
      repaired = true;
    }
  }
  if (q.LibraryMissing) {
    const std::string library = BesideTheProject(projectFolder, ws.RefSpecFile);
    if (!library.empty()) {
      ws.RefSpecFile = library;
      repaired = true;
    }
  }
  if (repaired) {
    q = FindMovedProjectFiles(ws);
    ws.ProjectPathsChanged = true;  // the project is saved again with the names that work
    if (!q.TilesMissing && !q.LibraryMissing) return;
  }
  PathRepairAnswer a = host.RepairProjectPaths(q);
  if (a.TileFolder) SetNewTileDirectory(ws, *a.TileFolder);
  if (a.LibraryFile) SetNewRefSpecFile(ws, *a.LibraryFile);
}

}  // namespace pelora
