// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows of the desktop program, created once in a fixed order with the main
// window first, and living until the program ends. All of them work on one
// workspace through one host.
#include <memory>

#include "core/Host.h"
#include "core/Workspace.h"
#include "ui/ChartContextMenu.h"
#include "ui/DesktopCommands.h"
#include "ui/ViewState.h"

namespace pelora::ui {

class MainWindow;
class HeatMapWindow;
class RefSpecDataWindow;
class MachineDataWindow;
class ConvertFPAdataWindow;
class CreateNewDirWindow;
class TileChooserWindow;
class OptionsWindow;
class NewProjectPathWindow;
class FilterHeatmapWindow;
class SaveOrSaveAsWindow;
class MPmapWindow;
class ParticleTableWindow;
class WhichParticleToAddPixelWindow;
class WhichPolymerTypesToShowWindow;
class ExportMPmapWindow;
class LimitFieldWindow;
class BatchWindow;
class BRNpipelineResultsWindow;
class QtHost;
class ConvertRefSpecWindow;
class ShowRefSpecWindow;
class SingleSpecCorrWindow;

class Desktop {
  // First, so that `host` can refer to it.
  std::unique_ptr<QtHost> ownHost_;

 public:
  // Without a host the desktop shows real dialogs (QtHost); tests pass a scripted one.
  explicit Desktop(Workspace& ws, Host* host = nullptr);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Only the real desktop keeps what it learns (window places, recent projects) between runs.
  bool RemembersSettings() const { return ownHost_ != nullptr; }
  Workspace& ws;
  ViewState View;
  Host& host;

  // What the heat map's "Export as" writes: the map's figure, as the command line draws it.
  FigureWriter HeatMapFigureWriter();

  // What a window asks of the desktop as a whole (the main window does it).
  DesktopCommands& Commands();

  MainWindow* Main = nullptr;
  HeatMapWindow* HeatMap = nullptr;
  MachineDataWindow* MachineData = nullptr;
  ConvertFPAdataWindow* ConvertFPAdata = nullptr;
  CreateNewDirWindow* CreateNewDir = nullptr;
  ConvertRefSpecWindow* ConvertRefSpec = nullptr;
  MPmapWindow* MPmap = nullptr;
  ShowRefSpecWindow* ShowRefSpec = nullptr;
  ParticleTableWindow* ParticleTable = nullptr;
  TileChooserWindow* TileChooser = nullptr;
  OptionsWindow* Options = nullptr;
  BRNpipelineResultsWindow* BRNresults = nullptr;
  WhichPolymerTypesToShowWindow* PolymerFilter = nullptr;
  SingleSpecCorrWindow* SingleSpecCorr = nullptr;
  ExportMPmapWindow* ExportMPmap = nullptr;
  LimitFieldWindow* LimitField = nullptr;
  BatchWindow* Batch = nullptr;

 private:
  // The dialogs no other window reaches: the host opens them for the core's questions.
  RefSpecDataWindow* RefSpecData = nullptr;
  WhichParticleToAddPixelWindow* ParticleChooser = nullptr;
  NewProjectPathWindow* NewPaths = nullptr;
  SaveOrSaveAsWindow* SaveOrSaveAs = nullptr;
  // Opened only from the main window's menu, through its signal.
  FilterHeatmapWindow* FilterHeatmap = nullptr;

  // The heat map's selection and noise line reaching the MP map and the main window,
  // and the main window's menu bringing up the heat map's filter.
  void WireHeatMap();
  // What the MP map and the particle table ask of each other and of the main window.
  void WireParticleWindows();
  void RestoreGeometry();
  void SaveGeometry();
};

}  // namespace pelora::ui
