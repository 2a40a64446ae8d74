// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectRelocation.h"

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

PathRepairQuestion FindMovedProjectFiles(MosaicState& mosaic, const ReferenceLibrary& library,
                                         ProjectState& project) {
  PathRepairQuestion q;
  project.ProjectPathsChanged = false;
  for (std::size_t k = 0; k < mosaic.FPAtiles.size(); ++k) {
    const std::string& name = mosaic.FPAtiles[k].FPAfileName;
    if (FileExists(name)) continue;
    project.ProjectPathsChanged = true;
    mosaic.MissingTileIndex = static_cast<std::uint16_t>(k);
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
  if (!mosaic.FPAtiles.empty())
    q.OldTileFolder = FolderOf(mosaic.FPAtiles.at(mosaic.MissingTileIndex).FPAfileName);
  q.OldLibraryFile = library.RefSpecFile;
  q.ProjectFile = project.ProjectFileName;
  if (!FileExists(library.RefSpecFile)) {
    project.ProjectPathsChanged = true;
    q.LibraryMissing = true;
    q.LibraryLines = {"The file path " + library.RefSpecFile + " is not valid",
                      "You probably have moved the files. To rectify this issue, you need to show "
                      "Pelora where to "
                      "find the reference spectra file."};
  }
  return q;
}

void SetNewTileDirectory(MosaicState& mosaic, const std::string& folderOrFile) {
  std::error_code ec;
  std::string folder;
  if (fs::is_directory(platform::PathFromUtf8(folderOrFile), ec))
    folder = folderOrFile;
  else if (fs::is_regular_file(platform::PathFromUtf8(folderOrFile), ec))
    folder = FolderOf(folderOrFile);
  else
    throw IoError(FileMessage(folderOrFile, "new location of the .spe files does not exist"));
  mosaic.NewTileDirectory = folder;
  for (TileType& t : mosaic.FPAtiles) t.FPAfileName = JoinPath(folder, FileNameOf(t.FPAfileName));
}

void SetNewRefSpecFile(ReferenceLibrary& library, ProjectState& project, const std::string& file) {
  if (!FileExists(file))
    throw IoError(FileMessage(file, "new reference spectra file does not exist"));
  library.RefSpecFile = file;
  project.ProjectPathsChanged = true;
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

void RepairProjectPaths(MosaicState& mosaic, ReferenceLibrary& library, ProjectState& project,
                        Host& host) {
  PathRepairQuestion q = FindMovedProjectFiles(mosaic, library, project);
  if (!project.ProjectPathsChanged) return;
  // A project moved together with its files (or made with names relative to another
  // folder) finds them in its own folder; only what is not there is asked for.
  const std::string projectFolder = project.ProjectFileName.empty()
                                        ? std::string()
                                        : FolderOf(ExpandFileName(project.ProjectFileName));
  bool repaired = false;
  if (q.TilesMissing && !mosaic.FPAtiles.empty()) {
    bool allThere = true;
    std::vector<std::string> found;
    for (const TileType& t : mosaic.FPAtiles) {
      found.push_back(FileExists(t.FPAfileName) ? t.FPAfileName
                                                : BesideTheProject(projectFolder, t.FPAfileName));
      allThere = allThere && !found.back().empty();
    }
    if (allThere) {
      for (std::size_t k = 0; k < found.size(); ++k) mosaic.FPAtiles[k].FPAfileName = found[k];
      mosaic.NewTileDirectory = FolderOf(found.front());
      repaired = true;
    }
  }
  if (q.LibraryMissing) {
    const std::string beside = BesideTheProject(projectFolder, library.RefSpecFile);
    if (!beside.empty()) {
      library.RefSpecFile = beside;
      repaired = true;
    }
  }
  if (repaired) {
    q = FindMovedProjectFiles(mosaic, library, project);
    project.ProjectPathsChanged = true;  // the project is saved again with the names that work
    if (!q.TilesMissing && !q.LibraryMissing) return;
  }
  PathRepairAnswer a = host.RepairProjectPaths(q);
  if (a.TileFolder) SetNewTileDirectory(mosaic, *a.TileFolder);
  if (a.LibraryFile) SetNewRefSpecFile(library, project, *a.LibraryFile);
}

}  // namespace pelora
