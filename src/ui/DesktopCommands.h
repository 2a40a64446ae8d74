// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the other windows ask of the desktop as a whole: run a command under the one
// error handler, show the chosen pixel, pick a reference, record a manual edit. They
// ask it through this interface, not through the main window that happens to do it,
// so none of them depends on the main window's controls.
#include <cstdint>
#include <functional>
#include <vector>

#include "library/WaveRanges.h"

namespace pelora::ui {

class EditHistory;
class UnsavedWork;

class DesktopCommands {
 public:
  // Runs one command: an error ends it with a message box and the program goes on.
  virtual bool RunCommand(const std::function<void()>& command) = 0;

  // The charts and the pixel and tile labels after the chosen map pixel moved.
  virtual void MapSpectrumUpdate() = 0;
  virtual void UpdateTileInfos() = 0;
  // A reference picked in the list; with `show` it becomes the highlighted one as a
  // click on it would make it, else only the selection moves.
  virtual void SelectReferenceRow(int row, bool show) = 0;
  // The reference list, charts and weights after a library load or a rename.
  virtual void AfterLibraryLoad() = 0;
  virtual void RefreshRefSpecNames() = 0;
  // The highlighted reference's click and the ranges' state, as after a click in the list.
  virtual void ChooseRefSpecCheckListBoxClick() = 0;
  virtual void CheckwRangeActive() = 0;
  // The options' effects on the main window: order of the spectra, default grids.
  virtual void ShowSpectraOrder() = 0;
  virtual void SetDefaultsInStrGrid() = 0;
  // The spectrum of map pixel (x, y), as its entry in the pixel grid and "Show" show it.
  virtual void ShowPixelSpectrum(int x, int y) = 0;

  // The analysis choices of the main window, for a run elsewhere (the batch): the
  // weights grid, the list's checks in library order, the highlighted reference, and
  // whether references are fitted over the whole range.
  virtual WeightCells WeightGridCells() const = 0;
  virtual std::vector<bool> ListChecks() const = 0;
  virtual std::uint32_t SelectedListRow() const = 0;
  virtual bool FitWholeRange() const = 0;

  // The "Show heatmap" and "Create project" commands.
  virtual void ShowHeatmapBitBtnClick() = 0;
  virtual void CreateProjectBitBtnClick() = 0;

  // The undo stack of the manual particle edits and what is not saved yet.
  virtual EditHistory& EditSteps() = 0;
  virtual UnsavedWork& UnsavedState() = 0;

 protected:
  ~DesktopCommands() = default;
};

}  // namespace pelora::ui
