// SPDX-License-Identifier: GPL-3.0-or-later
// The "Convert" menu of the main window: the four mosaic conversions through the
// driver, the Nicolet regrouping and the transmission/absorbance conversion of tiles.
#include <QString>
#include <algorithm>

#include "core/Host.h"
#include "import/ConvertMosaics.h"
#include "import/NicoletRegroup.h"
#include "tiles/Mosaic.h"
#include "ui/ConvertFPAdataWindow.h"
#include "ui/Desktop.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"

namespace pelora::ui {

void MainWindow::ConvertDMDtoSPE1Click() {
  ConvertMosaicsClick(static_cast<int>(ConvertFormat::Agilent));
}

void MainWindow::ConvertBrukerDXtoSPE1Click() {
  ConvertMosaicsClick(static_cast<int>(ConvertFormat::Bruker));
}

void MainWindow::ConvertFSMtoSPE1Click() {
  ConvertMosaicsClick(static_cast<int>(ConvertFormat::PerkinElmer));
}

void MainWindow::ConvertENVItoSPE1Click() {
  ConvertMosaicsClick(static_cast<int>(ConvertFormat::Envi));
}

void MainWindow::ConvertMosaicsClick(int format) {
  ConvertOutcome outcome = ConvertMosaics(ws_, host_, static_cast<ConvertFormat>(format));
  if (outcome.Attempted) desktop_.View.SingleSpecShown = false;
  if (!outcome.Ran) return;
  setWindowTitle(QString::fromStdString(outcome.Caption));
  if (outcome.Overview.empty()) {
    // The PerkinElmer and ENVI converters make no overview of their own: the tiles they
    // wrote are loaded as "Load converted Mosaic" would, which builds it.
    std::vector<std::string> tiles;
    for (const TileType& t : ws_.Mosaic.FPAtiles) tiles.push_back(t.FPAfileName);
    if (tiles.empty() || !LoadConvertedMosaic(ws_.User, ws_.Mosaic, ws_.Tile, ws_.Analysis,
                                              ws_.Process, host_, tiles))
      return;
    desktop_.View.SingleSpecShown = false;  // the new mosaic is shown, not a single spectrum
  } else {
    // The converter's own overview is of the band a load would choose.
    const int bands = ws_.Tile.CubeSPE.Bands() > 0 ? ws_.Tile.CubeSPE.Bands()
                                                   : static_cast<int>(ws_.Mosaic.WaveNo.size());
    ws_.Mosaic.OverviewBand = bands > 0 ? std::min(kOverviewBand, bands - 1) : -1;
  }
  ShowNewMosaic(true);
}

void MainWindow::ConvertNicoletDXfilesToSPEfilesClick() {
  std::vector<std::string> written = pelora::ConvertNicoletDXfilesToSPEfilesClick(
      ws_.User.Format.DecimalSeparator, ws_.Mosaic, host_);
  if (!written.empty()) host_.SetState("Finished");
}

void MainWindow::ConvertFPAdata1Click() {
  FileDialog d;
  d.Title = "Choose the FPA tiles to convert to the new spectrum format";
  d.Filter = "Convert FPA tiles to new spectrum format (*.spe)|*.SPE";
  d.MultiSelect = true;
  std::vector<std::string> tiles = host_.OpenFiles(d);
  desktop_.ConvertFPAdata->Run(tiles);
}

}  // namespace pelora::ui
