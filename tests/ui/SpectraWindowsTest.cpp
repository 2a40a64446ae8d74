// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "demo/DemoSample.h"
#include "library/RefSpecFile.h"
#include "tiles/NoiseAnalysis.h"
#include "ui/AlignedStringGrid.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/ConvertRefSpecWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/RadioGroup.h"
#include "ui/ReferenceListPanel.h"
#include "ui/ShowRefSpecWindow.h"
#include "ui/SingleSpecCorrWindow.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

const std::string kReal = PELORA_REAL_DATA;
const std::string kLibrary = kReal + "/library/mpx_atr_polymers.txt";

// With PELORA_SHOT_DIR set, the window as the analyst sees it, for a look by eye.
void Shot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("PELORA_SHOT_DIR"))
    w.grab().save(QString(dir) + "/spec_" + name + ".png");
}

// Runs `inDialog` once the modal window that the next call opens is up.
void WhenModal(QWidget& context, std::function<void()> inDialog) {
  QTimer::singleShot(0, &context, std::move(inDialog));
}

std::vector<std::string> Lines(const std::string& path) {
  return SplitLines(ReadBytes(path));
}

// Each real spectrum, matched from the menu, ranks a reference of its own material
// group first; the window shows the ranking and the charts the spectrum against it.
TEST(SpectraWindows, EachRealSpectrumRanksItsOwnPolymerFirst) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::SingleSpecCorrWindow& r = *f.desktop->SingleSpecCorr;
  struct Case {
    const char* file;
    const char* group;
  } cases[] = {{"mpx_LDPE_atr.csv", "pe"}, {"mpx_HDPE_atr.csv", "pe"}, {"mpx_PP_atr.csv", "pp"},
               {"mpx_PS_atr.csv", "ps"},   {"mpx_PET_atr.csv", "pet"}, {"mpx_PLA_atr.csv", "pla"}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string spectrum = kReal + "/spectra/" + c.file;
    if (first) {  // no library yet: the message, then the library load with its modes
      f.host.OpenAnswers.push_back({kLibrary});
      f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
    }
    f.host.OpenAnswers.push_back({spectrum});
    w.MatchSingleSpecToDBcsv1->trigger();
    if (first) {
      ASSERT_EQ(f.host.Messages,
                (std::vector<std::string>{"You must first open a reference spectrum file"}));
      f.host.Messages.clear();
      EXPECT_EQ(w.RefList->List()->count(), 6);
    }
    first = false;
    ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
    EXPECT_EQ(f.host.Dialogs.back().Filter,
              "Single spectrum for database match (*.csv)|*.CSV|Any file (*.*)|*.*");
    ASSERT_TRUE(r.isVisible());
    EXPECT_EQ(r.windowTitle().toStdString(), c.file);
    ASSERT_EQ(r.RefSpecListBox->count(), 6);
    EXPECT_EQ(r.RefSpecListBox->currentRow(), 0);
    EXPECT_TRUE(r.RefSpecListBox->item(0)->text().startsWith(QString(c.group) + "  ("))
        << r.RefSpecListBox->item(0)->text().toStdString();
    // The query in both charts of the window, the top-ranked reference beside it on
    // the query's own axis.
    const int points = static_cast<int>(f.ws.Single.SingleSpecWaveNo.size());
    ASSERT_GT(points, 100);
    for (ui::SpectrumChart* chart : {r.SpecAChart, r.SpecBChart}) {
      EXPECT_EQ(chart->MapSpec->dataCount(), points);
      EXPECT_GT(chart->RefOne->dataCount(), points / 2);
      EXPECT_LE(chart->RefOne->dataCount(), points);
      EXPECT_EQ(chart->RefOne->name().toStdString(),
                f.ws.Library.RefSpec[f.ws.Single.SingleSpecRank[0]].Heading);
      EXPECT_EQ(chart->MapSpec->name().toStdString(), c.file);
    }
    // The main window has no mosaic and draws no spectrum.
    EXPECT_EQ(w.Charts->SpecAChart()->MapSpec->dataCount(), 0);
  }
  Shot(r, "single_spectrum");
  Shot(w, "main_single_spectrum");

  // Another line shows its reference; the export writes the ranking.
  r.RefSpecListBox->setCurrentRow(2);
  QTest::mouseClick(r.RefSpecListBox->viewport(), Qt::LeftButton, {},
                    r.RefSpecListBox->visualItemRect(r.RefSpecListBox->item(2)).center());
  EXPECT_EQ(r.SpecAChart->RefOne->name().toStdString(),
            f.ws.Library.RefSpec[f.ws.Single.SingleSpecRank[2]].Heading);
  const std::string out = f.dir / "ranking.csv";
  f.host.SaveAnswers.push_back(out);
  QTest::mouseClick(r.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(f.host.Dialogs.back().FileName, kReal + "/spectra/mpx_PLA_atr.csv_Correlations.csv");
  const auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Spectrum file name: " + kReal + "/spectra/mpx_PLA_atr.csv");
  EXPECT_EQ(lines[2].rfind("pla,PLA,", 0), 0u) << lines[2];

  // A cancelled dialog changes nothing; so does a file of the wrong kind, with its message.
  const auto before = f.ws.Single.SingleSpecRank;
  f.host.OpenAnswers.push_back({});
  w.MatchSingleSpecToDBcsv1->trigger();
  EXPECT_TRUE(f.host.Messages.empty());
  const std::string badDx = f.dir / "bad.dx";
  WriteBytes(
      badDx,
      "##TITLE=x\r\n##FIRSTX=abc\r\n##LASTX=600\r\n##DELTAX=-2\r\n##NPOINTS=3\r\n"
      "##YFACTOR=1\r\n##YUNITS=ABSORBANCE\r\n##XYDATA=(X++(Y..Y))\r\n4000 1 2 3\r\n##END=\r\n");
  f.host.OpenAnswers.push_back({badDx});
  w.MatchSingleSpecToDBdx1->trigger();
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(
      f.host.Messages[0],
      "'" + badDx + "': ##FIRSTX: The .dx file had an invalid entry. abc should be a real number");
  f.host.Messages.clear();
  f.host.OpenAnswers.push_back({kLibrary});  // a reference file is no .csv spectrum
  w.MatchSingleSpecToDBcsv1->trigger();
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("mpx_atr_polymers.txt"), std::string::npos)
      << f.host.Messages[0];
  EXPECT_EQ(f.ws.Single.SingleSpecRank, before);

  QTest::mouseClick(r.CloseBitBtn, Qt::LeftButton);
  EXPECT_FALSE(r.isVisible());
  EXPECT_TRUE(f.ws.Single.SingleSpecCorrResult.empty());
}

// A spectrum matched on its own is drawn on its own axis in its own window: the main
// window's charts, the mosaic's grid and the references on it stay the mosaic's, and
// a pixel clicked again is drawn as before.
TEST(SpectraWindows, ASingleSpectrumMatchLeavesTheMosaicsSpectraAlone) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 1, 16, 120);
  ui::MainWindow& w = *f.desktop->Main;
  QTest::mouseClick(w.CommandButtons->ShowHeatmapBitBtn(), Qt::LeftButton);
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  h.HeatMapChartClick(40, 30);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const auto grid = f.ws.Mosaic.WaveNo;
  const auto refW = f.ws.Library.RefSpec[0].w;
  auto keys = [](QCPGraph* g) {
    bool ok = false;
    const QCPRange r = g->getKeyRange(ok);
    return std::make_pair(r.lower, r.upper);
  };
  const auto mapKeys = keys(w.Charts->SpecAChart()->MapSpec);
  ASSERT_DOUBLE_EQ(mapKeys.first, grid.front());
  ASSERT_DOUBLE_EQ(mapKeys.second, grid.back());
  const QCPRange axisBefore = w.Charts->SpecAChart()->xAxis->range();

  ui::SingleSpecCorrWindow& r = *f.desktop->SingleSpecCorr;
  f.host.OpenAnswers.push_back({kReal + "/spectra/mpx_PP_atr.csv"});
  w.MatchSingleSpecToDBcsv1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(r.isVisible());
  EXPECT_EQ(r.SpecAChart->MapSpec->dataCount(),
            static_cast<int>(f.ws.Single.SingleSpecWaveNo.size()));
  EXPECT_GT(r.SpecAChart->RefOne->dataCount(), 0);
  EXPECT_GT(r.SpecBChart->RefOne->dataCount(), 0);
  EXPECT_EQ(f.ws.Mosaic.WaveNo, grid);
  EXPECT_EQ(f.ws.Library.RefSpec[0].w, refW);
  EXPECT_EQ(keys(w.Charts->SpecAChart()->MapSpec), mapKeys);
  f.desktop->Main->resize(1400, 900);
  Shot(r, "single_spectrum_window");
  Shot(w, "main_after_single_spectrum");

  QTest::mouseClick(r.CloseBitBtn, Qt::LeftButton);
  h.HeatMapChartClick(40, 30);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(keys(w.Charts->SpecAChart()->MapSpec), mapKeys);
  EXPECT_EQ(keys(w.Charts->SpecBChart()->MapSpec), mapKeys);
  EXPECT_DOUBLE_EQ(w.Charts->SpecAChart()->xAxis->range().lower, axisBefore.lower);
  EXPECT_DOUBLE_EQ(w.Charts->SpecAChart()->xAxis->range().upper, axisBefore.upper);
  EXPECT_EQ(f.ws.Mosaic.nWaveNo, grid.size());
}

// Threshold and density edited in the grid, saved as a reference file, loaded again.
TEST(SpectraWindows, EditedParametersAreSavedAndReadBack) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::ShowRefSpecWindow& p = *f.desktop->ShowRefSpec;
  f.host.OpenAnswers.push_back({kLibrary});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.CommandButtons->LoadRefSpecBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.ws.Library.RefSpecLoaded);

  // "Cancel" takes nothing typed, and the next showing shows the library as it is.
  WhenModal(w, [&] {
    p.RefSpecStringGrid->SetCell(3, 0, "PP typed");
    p.RefSpecStringGrid->SetCell(3, 1, "0.5");
    QTest::mouseClick(p.CancelBitBtn, Qt::LeftButton);
  });
  w.Modifyloadedparametersforreferencespectra1->trigger();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(f.ws.Library.RefSpec[2].Heading, "PP");
  EXPECT_NE(f.ws.Library.RefSpec[2].t[0], 0.5f);
  WhenModal(w, [&] {
    EXPECT_EQ(p.RefSpecStringGrid->Cell(3, 0), "PP");
    QTest::mouseClick(p.CancelBitBtn, Qt::LeftButton);
  });
  w.Modifyloadedparametersforreferencespectra1->trigger();

  const std::string saved = f.dir / "edited.txt";
  f.host.SaveAnswers.push_back(saved);
  WhenModal(w, [&] {
    ui::TStringGrid& g = *p.RefSpecStringGrid;
    EXPECT_EQ(g.columnCount(), 7);
    EXPECT_EQ(g.Cell(0, 5), "Material density");
    EXPECT_EQ(g.Cell(3, 0), "PP");
    EXPECT_EQ(g.Cell(3, 5), "0.91");
    // A bad cell: the message, the window stays, the library as it was.
    g.SetCell(3, 1, "high");
    QTest::mouseClick(p.OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(p.isVisible());
    ASSERT_EQ(f.host.Messages.size(), 1u);
    EXPECT_NE(f.host.Messages[0].find("'high'"), std::string::npos);
    g.SetCell(3, 1, "0.85");
    g.SetCell(3, 5, "0.97");
    g.SetCell(3, 0, "PP edited");
    Shot(p, "reference_parameters");
    QTest::mouseClick(p.SaveBitBtn, Qt::LeftButton);
    QTest::mouseClick(p.OKBitBtn, Qt::LeftButton);
  });
  w.Modifyloadedparametersforreferencespectra1->trigger();
  EXPECT_FALSE(p.isVisible());
  EXPECT_FLOAT_EQ(f.ws.Library.RefSpec[2].t[0], 0.85f);
  EXPECT_EQ(w.RefList->List()->item(2)->text(), "PP edited");
  EXPECT_EQ(f.host.Dialogs.back().Filter, "Reference spectra file (*.txt)|*.TXT");

  f.host.OpenAnswers.push_back({saved});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.CommandButtons->LoadRefSpecBitBtn(), Qt::LeftButton);
  ASSERT_EQ(f.ws.Library.RefSpecFile, saved);
  WhenModal(w, [&] {
    ui::TStringGrid& g = *p.RefSpecStringGrid;
    EXPECT_EQ(g.Cell(3, 0), "PP edited");
    EXPECT_EQ(g.Cell(3, 1), "0.85");
    EXPECT_EQ(g.Cell(3, 5), "0.97");
    EXPECT_EQ(g.Cell(2, 5), "0.95");  // the others as they were
    p.reject();
  });
  w.Modifyloadedparametersforreferencespectra1->trigger();
  EXPECT_FLOAT_EQ(f.ws.Library.RefSpec[2].Density, 0.97f);
}

TEST(SpectraWindows, TheReferenceConversionWritesTheCopyAndKeepsTheLoadedModes) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::ConvertRefSpecWindow& c = *f.desktop->ConvertRefSpec;
  f.host.OpenAnswers.push_back({kLibrary});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.CommandButtons->LoadRefSpecBitBtn(), Qt::LeftButton);

  // A cancelled file dialog still shows the window; its OK has nothing to copy.
  f.host.OpenAnswers.push_back({});
  WhenModal(w, [&] {
    EXPECT_TRUE(c.isVisible());
    QTest::mouseClick(c.OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(c.isVisible());
    QTest::mouseClick(c.CancelBitBtn, Qt::LeftButton);
  });
  w.ConvertRefSpectra1->trigger();
  EXPECT_EQ(f.host.Dialogs.back().Filter,
            "Convert reference spectra to new spectrum format (*.txt)|*.TXT");
  EXPECT_EQ(f.host.Messages.size(), 1u);

  const std::string folder = f.dir / "converted";
  f.host.OpenAnswers.push_back({kLibrary});
  f.host.NewDirectoryAnswers = {std::nullopt, folder};
  WhenModal(w, [&] {
    EXPECT_EQ(c.LoadedRefSpecFormatRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(c.ConvertToRefSpecFormatRadioGroup->ItemIndex(), 0);
    c.ConvertToRefSpecFormatRadioGroup->Item(2)->click();
    Shot(c, "reference_conversion");
    QTest::mouseClick(c.OKBitBtn, Qt::LeftButton);  // the new-directory window cancelled
    EXPECT_TRUE(c.isVisible());
    QTest::mouseClick(c.OKBitBtn, Qt::LeftButton);
  });
  w.ConvertRefSpectra1->trigger();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(f.host.NewDirectoryStarts.back(), FolderOf(kLibrary));
  const auto lines = Lines(folder + "/mpx_atr_polymers.txt");
  ASSERT_GT(lines.size(), 100u);
  EXPECT_NE(lines[0].find("SpectroscopyMode=%T"), std::string::npos) << lines[0];
  // The library in memory was not converted, so its modes stay.
  EXPECT_EQ(f.ws.Library.SpecRefRawMode, "A");
  EXPECT_EQ(f.ws.Library.SpecRefConvMode, "A");
}

// A file whose own mode line contradicts the chosen format is asked about before the folder:
// "no" leaves the window open and writes nothing, "yes" converts as chosen.
TEST(SpectraWindows, TheReferenceConversionAsksWhenTheFileStatesAnotherMode) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::ConvertRefSpecWindow& c = *f.desktop->ConvertRefSpec;
  const std::string folder = f.dir / "converted";
  f.host.OpenAnswers.push_back({kLibrary});
  f.host.ConfirmAnswers = {false, true};
  f.host.NewDirectoryAnswers = {folder};
  WhenModal(w, [&] {
    c.LoadedRefSpecFormatRadioGroup->Item(1)->click();  // T; the file says A
    c.ConvertToRefSpecFormatRadioGroup->Item(0)->click();
    QTest::mouseClick(c.OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(c.isVisible());
    EXPECT_TRUE(f.host.NewDirectoryStarts.empty());
    QTest::mouseClick(c.OKBitBtn, Qt::LeftButton);
  });
  w.ConvertRefSpectra1->trigger();
  EXPECT_FALSE(c.isVisible());
  ASSERT_EQ(f.host.Questions.size(), 2u);
  EXPECT_EQ(f.host.Questions[0],
            "'" + kLibrary +
                "': its mode line says its values are A, but the format of the loaded reference "
                "spectra is chosen as T. Convert anyway, reading them as T?");
  EXPECT_TRUE(f.host.Messages.empty());
  // Read as transmittance, each value v became -log10(v).
  const auto source = Lines(kLibrary), copy = Lines(folder + "/mpx_atr_polymers.txt");
  ASSERT_EQ(copy.size(), source.size());
  const auto in = SplitCells(source.at(1799)), out = SplitCells(copy.at(1799));  // 2334 cm⁻¹
  ASSERT_GT(out.size(), 1u);
  EXPECT_NEAR(ParseFloat(out[1], "copy"), -std::log10(ParseFloat(in[1], "source")), 1e-4);
}

// A 128 x 128 demo mosaic: the noise analysis, its map, the absorbance filter, the
// best spectra, a map spectrum added to the library and the two spectrum exports.
TEST(SpectraWindows, NoiseAnalysisOfA128Mosaic) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  ui::HeatMapWindow& h = *f.desktop->HeatMap;
  DemoSampleOptions options;
  options.TilesM = options.TilesN = 1;
  options.FpaSize = 128;
  options.Bands = 200;
  DemoSample sample = WriteDemoSample(f.dir / "demo", options);

  f.host.OpenAnswers.push_back({sample.LibraryFile});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.CommandButtons->LoadRefSpecBitBtn(), Qt::LeftButton);
  f.host.OpenAnswers.push_back(sample.TileFiles);
  QTest::mouseClick(w.CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_FALSE(w.ShowNoiseAnalysis1->isVisible());
  EXPECT_FALSE(h.ExpBestSpectraBitBtn->isVisibleTo(&h));

  w.CreateNoiseAnalysis1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(f.ws.Tile.NoiseAvailable);
  EXPECT_TRUE(w.ShowNoiseAnalysis1->isVisible());
  EXPECT_TRUE(w.ShowNoiseAnalysis1->isEnabled());
  EXPECT_TRUE(h.ExpBestSpectraBitBtn->isVisibleTo(&h));
  EXPECT_TRUE(h.FilterAbsEdit->isVisibleTo(&h));

  w.ShowNoiseAnalysis1->trigger();
  ASSERT_TRUE(h.isVisible());
  ASSERT_EQ(h.Grid().nx, 128);
  ASSERT_EQ(h.Grid().ny, 128);
  const Map2D<float> sn = SignalToNoiseMap(f.ws.Mosaic);
  int positive = 0;
  for (int x = 0; x < 128; x += 7)
    for (int y = 0; y < 128; y += 5) {
      EXPECT_FLOAT_EQ(h.Grid().At(x, y), sn.At(x, y));
      positive += sn.At(x, y) > 0;
    }
  EXPECT_GT(positive, 0);
  Shot(h, "signal_to_noise");

  h.FilterAbsEdit->setText("0.05");
  QTest::mouseClick(h.FilterAbsBitBtn, Qt::LeftButton);
  EXPECT_EQ(h.Grid().nx, 128);
  const std::string best = f.dir / "best.txt";
  f.host.SaveAnswers.push_back(best);
  f.desktop->View.MapX = 3;
  f.desktop->View.MapY = 4;
  QTest::mouseClick(h.ExpBestSpectraBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const auto lines = Lines(best);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("i-pixel\tj-pixel\tPixel count\tSN-ratio\tWavenumber:\t", 0), 0u);
  EXPECT_NE(lines[1].find("\tRaw spectrum\t"), std::string::npos);
  EXPECT_EQ(f.desktop->View.MapX, 3);
  EXPECT_EQ(f.desktop->View.MapY, 4);
  Shot(h, "heat_map_filtered");

  // The selected pixel joins the library.
  const int before = w.RefList->List()->count();
  w.AddMapSpecToRefSpec1->trigger();
  ASSERT_EQ(w.RefList->List()->count(), before + 1);
  EXPECT_EQ(w.RefList->List()->item(before)->text(), "Map spectrum");
  EXPECT_EQ(w.RefList->List()->item(before)->checkState(), Qt::Checked);
  EXPECT_EQ(w.RefList->List()->currentRow(), before);
  EXPECT_EQ(f.ws.Library.RefSpec.back().wR[10][0], f.ws.Tile.CubeSPE.At(10, 3, 4));

  // The exports: a cancelled dialog writes nothing.
  const std::string one = f.dir / "pixel.csv";
  f.host.SaveAnswers = {std::nullopt, one};
  w.ExportSpectrumToCSV1->trigger();
  w.ExportSpectrumToCSV1->trigger();
  EXPECT_EQ(f.host.Dialogs.back().Filter, "Export spectrum to text file (*.csv)|*.csv");
  ASSERT_EQ(Lines(one).size(), 201u);
  EXPECT_EQ(Lines(one)[0], "WaveNumber,Raw spectrum,1st derivative,2nd derivative");
  f.host.OpenAnswers = {{}, {sample.TileFiles[0]}};
  w.Exporttiletocsv1->trigger();
  w.Exporttiletocsv1->trigger();
  EXPECT_EQ(f.host.Dialogs.back().Filter,
            "Converted FT-IR image file (*.spe)|*.spe|Any file (*.*)|*.*");
  const auto tile = Lines(sample.TileFiles[0].substr(0, sample.TileFiles[0].size() - 3) + "csv");
  ASSERT_EQ(tile.size(), 1u + 128 * 128);
  EXPECT_EQ(tile[1].rfind("[127x127],", 0), 0u);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

  // A .noi file gone: the message instead of the map.
  std::filesystem::remove(sample.TileFiles[0].substr(0, sample.TileFiles[0].size() - 3) + "noi");
  w.ShowNoiseAnalysis1->trigger();
  EXPECT_EQ(f.host.Messages, (std::vector<std::string>{"Please first create the noise analysis"}));
}

TEST(SpectraWindows, AMapSpectrumNeedsALibrary) {
  DesktopFixture f;
  f.desktop->Main->AddMapSpecToRefSpec1->trigger();
  EXPECT_EQ(f.host.Messages, (std::vector<std::string>{
                                 "Please choose a reference spectrum file before conducting this "
                                 "operation"}));
  EXPECT_EQ(f.desktop->Main->RefList->List()->count(), 0);
}

}  // namespace
}  // namespace pelora::test
