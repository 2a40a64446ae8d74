// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchEntries.h"

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "library/RefSpecLoader.h"
#include "project/ProjectFile.h"
#include "tiles/MachineData.h"

namespace pelora {

BatchListRow BatchRowOf(const BatchProcessingType& entry) {
  BatchListRow row;
  row.Project = StemOf(entry.ProjectName);
  row.Directory = entry.TileNames.empty() ? std::string() : FolderOf(entry.TileNames.front());
  row.NoOfFiles = std::to_string(entry.NoOfTiles);
  for (std::size_t k = 0; k < entry.TileNames.size() && k < 11; ++k)
    row.Files += FileNameOf(entry.TileNames[k]) + "; ";
  if (entry.TileNames.size() > 11) row.Files += " ...";
  return row;
}

namespace {

// The checks of the chosen files: a message for each missing file, then the machine
// data file beside the first (MachineDataFile) must exist.
void CheckBatchFiles(MosaicState& mosaic, Host& host, const std::vector<std::string>& files) {
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");
  mosaic.MachineDataFile = FolderOf(files.front()) + kMachineDataFileName;
  if (FileExists(mosaic.MachineDataFile)) return;
  host.SetBusy(false);
  throw IoError(
      "You must add a file with the name \"MachineTypeData.ini\" which contains the machine info");
}

void AppendBatchEntry(const MosaicState& mosaic, ProjectState& project, BatchState& batch,
                      const std::vector<std::string>& files, const std::string& projectFile) {
  if (batch.BatchProjects.size() >= 65535) throw RangeError("a batch holds at most 65535 entries");
  project.ProjectFileName = projectFile.empty() ? "Project_" + StemOf(files.front()) : projectFile;
  BatchProcessingType entry;
  entry.ProjectName = project.ProjectFileName;
  entry.mtFN = mosaic.MachineDataFile;
  entry.NoOfTiles = static_cast<std::int32_t>(files.size());
  entry.TileNames = files;
  batch.BatchProjects.push_back(std::move(entry));
}

}  // namespace

bool AddBatchEntry(MosaicState& mosaic, ProjectState& project, BatchState& batch, Host& host,
                   const std::vector<std::string>& files, const std::string& projectFile) {
  if (files.empty()) return false;
  CheckBatchFiles(mosaic, host, files);
  AppendBatchEntry(mosaic, project, batch, files, projectFile);
  return true;
}

bool ChooseAndAddBatchEntry(MosaicState& mosaic, ProjectState& project, BatchState& batch,
                            Host& host) {
  FileDialog tiles;
  tiles.Title = "Add a project to the batch";
  tiles.Filter = "Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*";
  tiles.MultiSelect = true;
  auto files = host.OpenFiles(tiles);
  if (files.empty()) return false;
  CheckBatchFiles(mosaic, host, files);
  FileDialog projectDialog;
  projectDialog.InitialDir = FolderOf(files.front());
  projectDialog.DefaultExt = ".ini";
  projectDialog.Filter = kProjectFilter;
  projectDialog.Title = "Automatically save project file when analysis is completed";
  // Named after the tiles' folder, which is usually named after the sample.
  const std::string tileFolder = FolderOf(files.front());
  if (tileFolder.size() > 1)
    projectDialog.FileName = FileNameOf(tileFolder.substr(0, tileFolder.size() - 1)) + ".ini";
  auto chosen = host.SaveFile(projectDialog);
  AppendBatchEntry(mosaic, project, batch, files, chosen.value_or(std::string()));
  return true;
}

void DeleteBatchEntry(BatchState& batch, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= batch.BatchProjects.size()) return;
  batch.BatchProjects.erase(batch.BatchProjects.begin() + index);
}

std::string LibraryInUseLabel(const ReferenceLibrary& library, bool onShowing) {
  return std::string(onShowing ? "Library in use: \t" : "Library in use: ") +
         StemOf(library.RefSpecFile);
}

bool ChooseBatchLibrary(const AnalysisSettings& settings, ReferenceLibrary& library,
                        AnalysisResults& analysis, Host& host) {
  return ChooseAndLoadRefSpectra(settings, library, analysis, host, RefSpecLoadOrigin::Batch);
}

void InterruptBatchClick(BatchState& batch, Host& host) {
  if (host.Confirm("Please confirm you want to interrupt the batch processing after the ongoing "
                   "project is completed"))
    batch.InterruptBatch = true;
}

}  // namespace pelora
