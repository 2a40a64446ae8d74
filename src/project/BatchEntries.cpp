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
void CheckBatchFiles(Workspace& ws, Host& host, const std::vector<std::string>& files) {
  for (const auto& f : files)
    if (!FileExists(f)) host.Message("The file " + f + " is missing");
  ws.Mosaic.MachineDataFile = FolderOf(files.front()) + kMachineDataFileName;
  if (FileExists(ws.Mosaic.MachineDataFile)) return;
  host.SetBusy(false);
  throw IoError(
      "You must add a file with the name \"MachineTypeData.ini\" which contains the machine info");
}

void AppendBatchEntry(Workspace& ws, const std::vector<std::string>& files,
                      const std::string& projectFile) {
  if (ws.Batch.BatchProjects.size() >= 65535)
    throw RangeError("a batch holds at most 65535 entries");
  ws.Project.ProjectFileName =
      projectFile.empty() ? "Project_" + StemOf(files.front()) : projectFile;
  BatchProcessingType entry;
  entry.ProjectName = ws.Project.ProjectFileName;
  entry.mtFN = ws.Mosaic.MachineDataFile;
  entry.NoOfTiles = static_cast<std::int32_t>(files.size());
  entry.TileNames = files;
  ws.Batch.BatchProjects.push_back(std::move(entry));
}

}  // namespace

bool AddBatchEntry(Workspace& ws, Host& host, const std::vector<std::string>& files,
                   const std::string& projectFile) {
  if (files.empty()) return false;
  CheckBatchFiles(ws, host, files);
  AppendBatchEntry(ws, files, projectFile);
  return true;
}

bool ChooseAndAddBatchEntry(Workspace& ws, Host& host) {
  FileDialog tiles;
  tiles.Filter = "Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*";
  tiles.MultiSelect = true;
  auto files = host.OpenFiles(tiles);
  if (files.empty()) return false;
  CheckBatchFiles(ws, host, files);
  FileDialog project;
  project.InitialDir = FolderOf(files.front());
  project.DefaultExt = ".ini";
  project.Filter = kProjectFilter;
  project.Title = "Automatically save project file when analysis is completed";
  auto chosen = host.SaveFile(project);
  AppendBatchEntry(ws, files, chosen.value_or(std::string()));
  return true;
}

void DeleteBatchEntry(Workspace& ws, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ws.Batch.BatchProjects.size()) return;
  ws.Batch.BatchProjects.erase(ws.Batch.BatchProjects.begin() + index);
}

std::string LibraryInUseLabel(const Workspace& ws, bool onShowing) {
  return std::string(onShowing ? "Library in use: \t" : "Library in use: ") +
         StemOf(ws.Library.RefSpecFile);
}

bool ChooseBatchLibrary(Workspace& ws, Host& host) {
  return ChooseAndLoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host,
                                 RefSpecLoadOrigin::Batch);
}

void InterruptBatchClick(Workspace& ws, Host& host) {
  if (host.Confirm("Please confirm you want to interrupt the batch processing after the ongoing "
                   "project is completed"))
    ws.Batch.InterruptBatch = true;
}

}  // namespace pelora
