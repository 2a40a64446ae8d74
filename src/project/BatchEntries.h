// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of a batch: one entry per mosaic with the project file it is saved to.
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// One row of the batch window's list, in its four columns.
struct BatchListRow {
  std::string Project;    // the project file's name without folder and extension
  std::string Directory;  // folder of the first tile
  std::string NoOfFiles;
  std::string
      Files;  // the first eleven names, each followed by "; ", then " ..." when there are more
};

BatchListRow BatchRowOf(const BatchProcessingType& entry);

// Adds an entry for the chosen tile files: a message for each file that is missing,
// then the machine data file beside the first must exist (otherwise its message and
// false). `projectFile` empty: "Project_" + the first tile's base name, without folder.
// Sets MachineDataFile and ProjectFileName as the window does.
bool AddBatchEntry(MosaicState& mosaic, ProjectState& project, BatchState& batch, Host& host,
                   const std::vector<std::string>& files, const std::string& projectFile);

// "Add a project to the batch": the tile dialog and the project dialog, then AddBatchEntry.
bool ChooseAndAddBatchEntry(MosaicState& mosaic, ProjectState& project, BatchState& batch,
                            Host& host);

// "Delete the selected project"; an index outside the list does nothing.
void DeleteBatchEntry(BatchState& batch, int index);

// The library label: "Library in use: \t" + the library's base name when the window is
// shown, "Library in use: " + the base name after "Choose reference library".
std::string LibraryInUseLabel(const ReferenceLibrary& library, bool onShowing);

// "Choose reference library": the main window's library load with the modes window.
// Returns false when nothing was loaded.
bool ChooseBatchLibrary(const AnalysisSettings& settings, ReferenceLibrary& library,
                        AnalysisResults& analysis, Host& host);

// "Interrupt after current batch": sets InterruptBatch when the user confirms.
void InterruptBatchClick(BatchState& batch, Host& host);

}  // namespace pelora
