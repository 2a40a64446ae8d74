// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectLoad.h"

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/FileCommit.h"
#include "core/LongOperation.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"
#include "library/RefSpecLoader.h"
#include "project/ProjectApply.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectRelocation.h"
#include "tiles/MachineData.h"
#include "tiles/Mosaic.h"

namespace pelora {

namespace {

// The folders a commit of this project writes to beside the project's own, as the
// project on disk (old or new: both name the same tiles) and the user's tile folder
// say. Looked up only when a journal waits, since reading the project costs a pass.
std::vector<std::string> CommitFoldersOf(const std::string& projectFile, const Workspace& ws) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(
          platform::PathFromUtf8(CommitJournalName(projectFile)), ec)))
    return {};
  std::vector<std::string> folders;
  if (!ws.Mosaic.NewTileDirectory.empty()) folders.push_back(ws.Mosaic.NewTileDirectory);
  try {
    const auto tiles =
        ReadProjectFile(projectFile, ws.User.Settings, ws.User.Format.DecimalSeparator).FPAtiles;
    if (!tiles.empty()) folders.push_back(FolderOf(tiles.front().FPAfileName));
  } catch (const Error&) {
    // An unreadable project (or none yet): the journal may name only its own folder.
  }
  return folders;
}

}  // namespace

ProjectLoadResult LoadProject(Workspace& ws, Host& host, const std::string& projectFile,
                              MosaicLoadNeeds needs) {
  ProjectLoadResult result;
  LongOperation op(ws.User.Format, ws.Process, host, "Loading project");
  host.ProcessEvents();
  // A save of this project that a killed run left half done is finished first, so the
  // load sees the new project with its files, never the old project with some new files.
  FinishInterruptedCommit(projectFile, CommitFoldersOf(projectFile, ws));
  const ProjectData data =
      ReadProjectFile(projectFile, ws.User.Settings, ws.User.Format.DecimalSeparator);
  // From here on the workspace holds part of this project. A load that stops half
  // way leaves no project active and no probability files listed, so that no later
  // save can move an earlier analysis's files onto this project's names, and closing
  // the program deletes nothing.
  try {
    ws.Project.ProjectFileName = projectFile;
    ApplyProjectHead(ws.User.Settings, ws.Mosaic, ws.Library, data);
    RepairProjectPaths(ws.Mosaic, ws.Library, ws.Project, host);
    // The project holds the machine data but not what was measured of each tile: that lies
    // beside the tiles, where the converter wrote it.
    ws.Mosaic.Measured = {};
    ws.Mosaic.Measured.Unknown = true;
    if (!ws.Mosaic.FPAtiles.empty()) {
      const std::string machine =
          FolderOf(ws.Mosaic.FPAtiles.front().FPAfileName) + kMachineDataFileName;
      if (FileExists(machine)) LoadMeasuredPixels(ws.Mosaic, machine);
    }
    // Tiles moved without their wavenumbers: said here, naming the file, rather than by one
    // message per tile and an analysis without wavenumbers.
    for (const TileType& t : ws.Mosaic.FPAtiles) {
      const std::string wno = ChangeExtension(t.FPAfileName, "wno");
      if (FileExists(t.FPAfileName) && !FileExists(wno))
        throw IoError(FileMessage(wno, "is missing beside the tile " + t.FPAfileName +
                                           ": the .spe and .wno files do not match (move the "
                                           ".wno files with the tiles)"));
    }
    LoadRefSpecFile(ws.User.Settings, ws.Library, ws.Analysis, host,
                    RefSpecLoadOrigin::ProjectLoad);
    ApplyProjectReferences(ws.Mosaic, ws.Library, ws.Analysis, data, projectFile);

    if (ws.Project.ProjectPathsChanged) {
      ws.Project.SaveProjectMode = SaveUpdate;
      SaveActiveProject(ws, host);
      result.PathsRepaired = true;
    }

    SetBoundaries(ws.User, ws.Mosaic);
    LoadTilesFromFile(ws.User.Settings, ws.Mosaic, ws.Tile, ws.Process, host, needs);
    ws.Analysis.ProbMap.Resize(ws.Mosaic.MosaicMaxM, ws.Mosaic.MosaicMaxN);
    ws.Analysis.ProbMapLoaded = true;
    result.Unmatched = MatchTilesAndRefSpectra(ws.User.Format, ws.Mosaic, ws.Library);
    RecomputeExtents(ws.Mosaic);
  } catch (...) {
    ws.Project.ProjectFileName.clear();
    ws.Analysis.ProbFiles.clear();
    ws.Analysis.ProbMapLoaded = false;
    ws.Project.SaveProjectMode = SaveNormal;
    throw;
  }

  op.Finish();
  ws.Tile.NoiseAvailable = false;
  host.ProcessEvents();
  result.Loaded = true;
  return result;
}

ProjectLoadResult ChooseAndLoadProject(Workspace& ws, Host& host) {
  FileDialog dialog;
  dialog.Title = "Open a project";
  dialog.DefaultExt = ".ini";
  dialog.Filter = kProjectFilter;
  auto files = host.OpenFiles(dialog);
  if (files.empty() || !FileExists(files.front())) return {};
  return LoadProject(ws, host, files.front());
}

}  // namespace pelora
