// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QLabel>
#include <QSettings>

#include "core/Paths.h"
#include "ui/BRNpipelineResultsWindow.h"
#include "ui/BatchWindow.h"
#include "ui/ChartContextMenu.h"
#include "ui/ConvertFPAdataWindow.h"
#include "ui/ConvertRefSpecWindow.h"
#include "ui/CreateNewDirWindow.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/FilterHeatmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/LimitFieldWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MachineDataWindow.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectPathWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/ProgressPanel.h"
#include "ui/QtHost.h"
#include "ui/RefSpecDataWindow.h"
#include "ui/SaveOrSaveAsWindow.h"
#include "ui/ShowRefSpecWindow.h"
#include "ui/SingleSpecCorrWindow.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"
#include "ui/TileChooserWindow.h"
#include "ui/WhichParticleToAddPixelWindow.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::ui {

namespace {
QtHost* MakeHost(Host* given, std::unique_ptr<QtHost>& own) {
  if (given) return nullptr;
  own = std::make_unique<QtHost>();
  return own.get();
}
}  // namespace

Desktop::Desktop(Workspace& workspace, Host* given)
    : ownHost_(), ws(workspace), host(given ? *given : *(MakeHost(given, ownHost_))) {
  // The windows in their fixed order, the main window first.
  Main = new MainWindow(*this);
  Main->FormCreate();
  HeatMap = new HeatMapWindow(*this, Main);
  MachineData = new MachineDataWindow(*this, Main);
  RefSpecData = new RefSpecDataWindow(Main);
  ConvertFPAdata = new ConvertFPAdataWindow(*this, Main);
  CreateNewDir = new CreateNewDirWindow(Main);
  ConvertRefSpec = new ConvertRefSpecWindow(*this, Main);
  MPmap = new MPmapWindow(*this, Main);
  ShowRefSpec = new ShowRefSpecWindow(*this, Main);
  ParticleTable = new ParticleTableWindow(*this, MPmap->WhatToShow(), Main);
  ParticleChooser = new WhichParticleToAddPixelWindow(Main);
  TileChooser = new TileChooserWindow(*this, Main);
  Options = new OptionsWindow(*this, Main);
  BRNresults = new BRNpipelineResultsWindow(*this, Main);
  PolymerFilter = new WhichPolymerTypesToShowWindow(*this, Main);
  SingleSpecCorr = new SingleSpecCorrWindow(*this, Main);
  ExportMPmap = new ExportMPmapWindow(*this, Main);
  ExportMPmap->SetChart(
      MPmap->autoMPChart, [this](bool visible) { MPmap->PrepareBareExport(!visible); },
      [this] { return MPmap->Figure(); });
  LimitField = new LimitFieldWindow(*this, Main);
  NewPaths = new NewProjectPathWindow(*this, Main);
  Batch = new BatchWindow(*this, Main);
  FilterHeatmap = new FilterHeatmapWindow(*this, Main);
  SaveOrSaveAs = new SaveOrSaveAsWindow(Main);
  WireHeatMap();
  WireParticleWindows();
  auto run = [this](const std::function<void()>& command) { Main->RunCommand(command); };
  InstallChartContextMenu(*Main->Charts->SpecAChart(), host, run, ws.Project, "upper-spectrum");
  InstallChartContextMenu(*Main->Charts->SpecBChart(), host, run, ws.Project, "lower-spectrum");
  InstallChartContextMenu(*HeatMap->HeatMapChart, host, run, ws.Project, "heatmap",
                          HeatMapFigureWriter());
  if (ownHost_) {
    RestoreGeometry();
    ownHost_->SetParent(Main);
    ownHost_->SetProjectFolder([this] {
      return ws.Project.ProjectFileName.empty() ? std::string()
                                                : FolderOf(ws.Project.ProjectFileName);
    });
    Main->Progress->ConnectTo(*ownHost_, Main->TimeUseLabel);
    ownHost_->SetMachineDataDialog(
        [this](const MachineDataChoice& initial) { return MachineData->Choose(initial); });
    ownHost_->SetNewDirectoryDialog(
        [this](const std::string& start) { return CreateNewDir->Choose(start); });
    ownHost_->SetReferenceModesDialog(
        [this](const ReferenceModesChoice& initial) { return RefSpecData->Choose(initial); });
    ownHost_->SetPathRepairDialog([this](const PathRepairQuestion& q) { return NewPaths->Ask(q); });
    ownHost_->SetSaveChoiceDialog([this] { return SaveOrSaveAs->Choose(); });
    ownHost_->SetParticleChoiceDialog(
        [this](const std::vector<std::string>& lines) { return ParticleChooser->Choose(lines); });
  }
}

void Desktop::WireHeatMap() {
  QObject::connect(HeatMap, &HeatMapWindow::SelectedPixelMoved, MPmap,
                   &MPmapWindow::FollowSelectedPixel);
  QObject::connect(HeatMap, &HeatMapWindow::NoiseMeasured, Main->NoiseLabel, &QLabel::setText);
  QObject::connect(Main, &MainWindow::FilterHeatmapAsked, FilterHeatmap, [this] {
    FilterHeatmap->show();
    FilterHeatmap->raise();
  });
}

void Desktop::WireParticleWindows() {
  QObject::connect(MPmap, &MPmapWindow::Opened, ParticleTable, [this] {
    ParticleTable->MapOpened();
    LimitField->MapOpened();
  });
  QObject::connect(MPmap, &MPmapWindow::TableAsked, ParticleTable, [this] {
    ParticleTable->show();
    ParticleTable->raise();
  });
  QObject::connect(MPmap, &MPmapWindow::ParticlesEdited, ParticleTable,
                   &ParticleTableWindow::Refill);
  QObject::connect(MPmap, &MPmapWindow::ParticleAtPixel, ParticleTable,
                   &ParticleTableWindow::FollowParticle);
  QObject::connect(
      ParticleTable, &ParticleTableWindow::ParticleChosen, MPmap, [this](const TableRowZoom& zoom) {
        MPmap->ZoomToParticle(zoom);
        const aMPtype& mp = ws.Particles.MPlist[static_cast<std::size_t>(zoom.Particle)];
        Main->MapSpectrumUpdate();
        Main->SelectReferenceRow(static_cast<int>(mp.RefIndex), true);
        Main->UpdateTileInfos();
        MPmap->UpdateTileInfos();
      });
  QObject::connect(
      ParticleTable, &ParticleTableWindow::ReferenceAtPixel, Main, [this](int reference) {
        Main->SelectReferenceRow(reference, MPmap->UpdateSpectraMapsCheckBox->isChecked());
      });
  QObject::connect(ParticleTable, &ParticleTableWindow::RemoveParticleAsked, MPmap,
                   &MPmapWindow::RemoveMPSpeedButtonClick);
  QObject::connect(ParticleTable, &ParticleTableWindow::SaveParticlesAsked, MPmap,
                   &MPmapWindow::SaveMPSpeedButtonClick);
  QObject::connect(ParticleTable, &ParticleTableWindow::PixelSpectrumChanged, Main,
                   &MainWindow::MapSpectrumUpdate);
}

namespace {
// The windows whose place and size an analyst arranges, and keeps between runs.
std::vector<std::pair<const char*, QWidget*>> PlacedWindows(Desktop& d) {
  return {{"main", d.Main},
          {"heatmap", d.HeatMap},
          {"mpmap", d.MPmap},
          {"particletable", d.ParticleTable},
          {"batch", d.Batch}};
}
}  // namespace

void Desktop::RestoreGeometry() {
  QSettings settings("Pelora", "pelora");
  for (auto [name, w] : PlacedWindows(*this))
    if (settings.contains(QString("geometry/") + name))
      w->restoreGeometry(settings.value(QString("geometry/") + name).toByteArray());
}

void Desktop::SaveGeometry() {
  QSettings settings("Pelora", "pelora");
  for (auto [name, w] : PlacedWindows(*this))
    settings.setValue(QString("geometry/") + name, w->saveGeometry());
}

Desktop::~Desktop() {
  // Only the real desktop remembers its windows; a test's desktop leaves no trace.
  if (ownHost_) SaveGeometry();
  delete Main;
}

FigureWriter Desktop::HeatMapFigureWriter() {
  return [this](const std::string& path, ChartImageType type) {
    HeatMap->ExportFigure(path, FigureFormatOf(type));
  };
}

DesktopCommands& Desktop::Commands() {
  return *Main;
}

}  // namespace pelora::ui
