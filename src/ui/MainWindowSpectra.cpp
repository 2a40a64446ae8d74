// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands around the reference library and single spectra:
// the reference conversion and parameters, adding a map spectrum, matching one
// spectrum from a file, the two spectrum exports and the noise analysis.
#include <QAction>
#include <QListWidget>
#include <cmath>
#include <limits>

#include "analysis/SingleSpectrumMatch.h"
#include "core/Host.h"
#include "import/SingleSpectrumReaders.h"
#include "library/RefSpecCopy.h"
#include "library/RefSpecEditing.h"
#include "library/RefSpecLoader.h"
#include "tiles/NoiseAnalysis.h"
#include "tiles/SpectrumExport.h"
#include "ui/ConvertRefSpecWindow.h"
#include "ui/Desktop.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"
#include "ui/ShowRefSpecWindow.h"
#include "ui/SingleSpecCorrWindow.h"
#include "ui/UnsavedWork.h"

namespace pelora::ui {

QAction* MainWindow::WireLater(const QString& text, void (MainWindow::*handler)()) {
  for (QAction* a : LaterCommands) {
    if (a->text() != text) continue;
    LaterCommands.removeOne(a);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this,
            [this, handler] { RunCommand([&] { (this->*handler)(); }); });
    return a;
  }
  return nullptr;
}

void MainWindow::WireSpectraMenu() {
  ConvertRefSpectra1 = WireLater("Convert reference spectra between transmission and absorbance",
                                 &MainWindow::ConvertRefSpectraClick);
  MatchSingleSpecToDBcsv1 = WireLater("Match a single spectrum to database, .csv files",
                                      &MainWindow::MatchSingleSpecToDBcsvClick);
  MatchSingleSpecToDBdx1 = WireLater("Match a single spectrum to database, .dx files",
                                     &MainWindow::MatchSingleSpecToDBdxClick);
  MatchSingleSpecToDBjcm1 = WireLater("Match a single spectrum to database, .jcm files",
                                      &MainWindow::MatchSingleSpecToDBjcmClick);
  ExportSpectrumToCSV1 =
      WireLater("Export selected single spectrum to *.csv", &MainWindow::ExportSpectrumToCSVClick);
  Exporttiletocsv1 = WireLater("Export one tile to *.csv", &MainWindow::Exporttiletocsv1Click);
  Modifyloadedparametersforreferencespectra1 =
      WireLater("Modify loaded parameters for reference spectra",
                &MainWindow::Modifyloadedparametersforreferencespectra1Click);
  AddMapSpecToRefSpec1 = WireLater("Add map spectrum to list of reference spectra",
                                   &MainWindow::AddMapSpecToRefSpecClick);
  WireLater("Create noise analysis", &MainWindow::CreateNoiseAnalysisClick);
  WireLater("Show noise analysis (power transformed #^0.5)",
            &MainWindow::ShowNoiseAnalysisResults1Click);
}

void MainWindow::ConvertRefSpectraClick() {
  FileDialog d;
  d.Title = "Convert reference spectra between transmission and absorbance";
  d.Filter = kConvertRefSpectraFilter;
  std::vector<std::string> files = host_.OpenFiles(d);
  // The window comes also after a cancelled dialog; its OK then has nothing to copy.
  desktop_.ConvertRefSpec->Run(files.empty() ? std::string() : files.front());
}

void MainWindow::MatchSingleSpectrum(int formatIndex) {
  const auto format = static_cast<SingleSpectrumFormat>(formatIndex);
  ws_.Library.UseAllSpectraRange = SpecFitRadioGroup->ItemIndex() == 0;
  CheckwRangeActive();
  const RefSpecLoadOrigin origin =
      format == SingleSpectrumFormat::Csv  ? RefSpecLoadOrigin::SingleSpectrumCsv
      : format == SingleSpectrumFormat::Dx ? RefSpecLoadOrigin::SingleSpectrumDx
                                           : RefSpecLoadOrigin::SingleSpectrumJcm;
  auto load = [&](Host& host) {
    if (!pelora::ChooseAndLoadRefSpectra(ws_.User.Settings, ws_.Library, ws_.Analysis, host,
                                         origin))
      return false;
    // The list and the default weights come with the library; the match reads them.
    AfterLibraryLoad();
    CheckwRangeActive();
    return true;
  };
  if (!LibraryForSingleSpectrum(ws_.Library, host_, load)) return;
  desktop_.View.SingleSpecShown = true;
  const char separator = ws_.User.Format.DecimalSeparator;
  auto read = [format, separator](const std::string& file) {
    return ReadSingleSpectrum(file, format, separator);
  };
  auto path = MatchSingleSpecToDBClick(ws_.User, ws_.Library, ws_.Single, host_,
                                       SingleSpectrumFilter(format), read);
  if (!path) return;
  desktop_.SingleSpecCorr->ShowResults(*path);
}

void MainWindow::DrawSpectra() {
  // A single spectrum is drawn on its own axis in its own window; these charts keep
  // the mosaic's.
  desktop_.SingleSpecCorr->DrawCharts();
}

void MainWindow::MatchSingleSpecToDBcsvClick() {
  MatchSingleSpectrum(static_cast<int>(SingleSpectrumFormat::Csv));
}

void MainWindow::MatchSingleSpecToDBdxClick() {
  MatchSingleSpectrum(static_cast<int>(SingleSpectrumFormat::Dx));
}

void MainWindow::MatchSingleSpecToDBjcmClick() {
  MatchSingleSpectrum(static_cast<int>(SingleSpectrumFormat::Jcm));
}

void MainWindow::ExportSpectrumToCSVClick() {
  pelora::ExportSpectrumToCSVClick(ws_.User, ws_.Mosaic, ws_.Tile, host_);
}

void MainWindow::Exporttiletocsv1Click() {
  pelora::ChooseAndExportTileToCsv(ws_.User, ws_.Mosaic, ws_.Tile, ws_.Process, host_);
}

void MainWindow::Modifyloadedparametersforreferencespectra1Click() {
  if (desktop_.ShowRefSpec->exec() == QDialog::Accepted) Unsaved->ProjectChanged();
}

void MainWindow::RefreshRefSpecNames() {
  for (int k = 0; k < RefList->List()->count(); ++k)
    if (static_cast<std::size_t>(k) < ws_.Library.RefSpec.size())
      RefList->List()->item(k)->setText(QString::fromStdString(ws_.Library.RefSpec[k].Heading));
}

void MainWindow::AddMapSpecToRefSpecClick() {
  desktop_.View.SelRefSpec = pelora::AddMapSpecToRefSpecClick(
      ws_.User.Settings, ws_.Mosaic, ws_.Tile, ws_.Library, desktop_.View.MapX, desktop_.View.MapY);
  Unsaved->ProjectChanged();
  auto* item = new QListWidgetItem(QString::fromStdString(ws_.Library.RefSpec.back().Heading),
                                   RefList->List());
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  SelectReferenceRow(RefList->List()->count() - 1, true);
}

void MainWindow::CreateNoiseAnalysisClick() {
  pelora::CreateNoiseAnalysisClick(ws_.User, ws_.Mosaic, ws_.Tile, ws_.Process, host_);
  if (!ws_.Tile.NoiseAvailable) return;
  desktop_.HeatMap->ShowNoiseControls(true);
  ShowNoiseAnalysis1->setVisible(true);
}

void MainWindow::ShowNoiseAnalysisResults1Click() {
  if (ws_.Mosaic.MosaicMaxM == 0) return;
  desktop_.HeatMap->show();
  desktop_.HeatMap->raise();
  desktop_.View.HeatMapShown = true;
  const NoiseMapData noise = pelora::CollectNoiseMap(ws_.Mosaic, ws_.Tile, host_);
  // One cell per map pixel; pixels of tiles not reached stay empty.
  HeatMapGrid grid;
  grid.nx = ws_.Mosaic.MosaicMaxM;
  grid.ny = ws_.Mosaic.MosaicMaxN;
  grid.cellSize = ws_.Mosaic.FPAresolution;
  grid.values.assign(static_cast<std::size_t>(grid.nx) * grid.ny,
                     std::numeric_limits<float>::quiet_NaN());
  const double r = ws_.Mosaic.FPAresolution;
  for (const NoiseMapPoint& p : noise.Points) {
    const int x = static_cast<int>(std::lround(p.X / r)),
              y = static_cast<int>(std::lround(p.Z / r));
    if (x >= 0 && y >= 0 && x < grid.nx && y < grid.ny)
      grid.values[static_cast<std::size_t>(x) * grid.ny + y] = p.Value;
  }
  desktop_.HeatMap->DrawGrid(grid, false);
  desktop_.HeatMap->SetTitle("Signal to noise of the 1st derivative (power transformed #^0.5)");
}

}  // namespace pelora::ui
