// SPDX-License-Identifier: GPL-3.0-or-later
// The "Convert" menu from the menu item through its dialogs to a converted mosaic that the
// main window and the heat map show as after a load; and the three conversion windows.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <functional>

#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "core/TextFile.h"
#include "demo/DemoSample.h"
#include "import/EnviReader.h"
#include "import/ImportFixture.h"
#include "import/ModeConversion.h"
#include "support/Version.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/ConvertFPAdataWindow.h"
#include "ui/CreateNewDirWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/MachineDataWindow.h"
#include "ui/MainWindow.h"
#include "ui/RadioGroup.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

const std::string kMosaicCaption = test::kCaptionStart + " - Mosaic loaded: ";

std::string NoSlash(std::string folder) {
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// A Bruker tile file of edge x edge pixel blocks with four points from 1000 to 1006;
// ordinate q of pixel block p is p + 100 q.
std::string DxTile(int edge) {
  std::string s = "##TITLE=tile\n##$MAP_POINTS_IN_X=" + std::to_string(edge) +
                  "\n##$MAP_DELTA_X=5.5\n##$MAP_DELTA_Y=5.5\n##FIRSTX=1000\n##LASTX=1006\n"
                  "##DELTAX=2\n##NPOINTS=4\n##YUNITS=ABSORBANCE\n";
  for (int p = 0; p < edge * edge; ++p) {
    s += "##YFACTOR=0.01\n##XYDATA=(X++(Y..Y))\n1000";
    for (int q = 0; q < 4; ++q) s += " " + std::to_string(p + 100 * q);
    s += "\n##END=\n";
  }
  return s;
}

// A Nicolet point spectrum whose ordinates tell the point number.
std::string NicoletSpectrum(int point) {
  return "##TITLE=point " + std::to_string(point) +
         "\r\n##YUNITS=ABSORBANCE\r\n##FIRSTX=1000\r\n##LASTX=1006\r\n##YFACTOR=0.5\r\n"
         "##NPOINTS=4\r\n##DELTAX=2\r\n##XYDATA=(X++(Y..Y))\r\n1000 " +
         std::to_string(point) + " " + std::to_string(point) + " " + std::to_string(point) + " " +
         std::to_string(point) + "\r\n##END=\r\n";
}

std::vector<std::string> FilesWithExtension(const TempDir& dir, const std::string& ext) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
    if (e.is_regular_file() && e.path().extension() == ext) found.push_back(e.path().string());
  return found;
}

// Runs `press` once the next modal window is up (inside its exec()).
void WhenModal(std::function<void()> press) {
  QTimer::singleShot(0, [press] { press(); });
}

struct FormatCase {
  const char* name;
  QAction* ui::MainWindow::*item;
  std::function<std::vector<std::string>(const TempDir&)> files;
  MachineDataChoice choice;
  std::string machine;  // the first line of the machine data file
  std::size_t tiles;
  int bands;  // of the converted tiles, and the lowest wavenumber
  float firstWaveNo;
  int mosaicWidth;  // pixels on the first axis
};

// Every instrument format the same way: menu item, open dialog, machine data window,
// then the converted mosaic is what the main window and the heat map show.
TEST(ConvertWindows, EachInstrumentFormatFromTheMenuToALoadedMosaic) {
  const FormatCase cases[] = {
      {"Agilent", &ui::MainWindow::ConvertDMDtoSPE1,
       [](const TempDir& d) {
         CopyReal(d, "agilent/5_mosaic_agg1024.hdr");
         return std::vector<std::string>{CopyReal(d, "agilent/5_Mosaic_agg1024_0000_0000.dmd"),
                                         CopyReal(d, "agilent/5_Mosaic_agg1024_0000_0001.dmd")};
       },
       Choice(16, 5.5f, "A", "A"), "Machine=Agilent", 1, 9, 1990.17823f, 16},
      {"ENVI", &ui::MainWindow::ConvertENVItoSPE1,
       [](const TempDir& d) {
         return std::vector<std::string>{CopyReal(d, "envi/CA small UF.hdr"),
                                         CopyReal(d, "envi/CA small UF.dat")};
       },
       Choice(16, 25.f, "A", "A"), "Machine=Unknown ENVI", 1, 427, 717.42f, 16},
      {"PerkinElmer", &ui::MainWindow::ConvertFSMtoSPE1,
       [](const TempDir& d) {
         return std::vector<std::string>{CopyReal(d, "perkinelmer/4x4_pixel_PE_image.fsm")};
       },
       Choice(16, 50.f, "A", "A"), "Machine=PerkinElmer", 1, 1626, 750.f, 16},
      {"Bruker", &ui::MainWindow::ConvertBrukerDXtoSPE1,
       [](const TempDir& d) {
         WriteBytes(d / "sample_0_0.dx", DxTile(16));
         WriteBytes(d / "sample_1_0.dx", DxTile(16));
         return std::vector<std::string>{d / "sample_0_0.dx", d / "sample_1_0.dx"};
       },
       Choice(16, 5.5f, "A", "A"), "Machine=Bruker", 2, 4, 1000.f, 32},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopFixture f;
    ui::MainWindow& w = *f.desktop->Main;
    TempDir data;
    std::vector<std::string> files = c.files(data);
    f.host.OpenAnswers.push_back(files);
    f.host.MachineDataAnswers.push_back(c.choice);
    ASSERT_TRUE((w.*c.item)->isEnabled());
    (w.*c.item)->trigger();
    ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

    EXPECT_EQ(w.windowTitle().toStdString(), kMosaicCaption + NoSlash(data.Path()));
    EXPECT_EQ(ReadTextLines(data / "MachineTypeData.ini").at(0), c.machine);
    ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), c.tiles);
    EXPECT_EQ(f.ws.Mosaic.nWaveNo, c.bands);
    EXPECT_NEAR(f.ws.Mosaic.WaveNo.front(), c.firstWaveNo, 1e-3);
    for (const TileType& t : f.ws.Mosaic.FPAtiles)
      EXPECT_EQ(std::filesystem::file_size(t.FPAfileName),
                static_cast<std::uintmax_t>(f.ws.Mosaic.nWaveNo) * f.ws.Mosaic.FPAsize *
                    f.ws.Mosaic.FPAsize * 4)
          << t.FPAfileName;
    // The long-operation conventions: finished, time shown, normal cursor.
    EXPECT_FALSE(f.host.Busy);
    ASSERT_FALSE(f.host.States.empty());
    EXPECT_EQ(f.host.States.back(), "Finished");
    EXPECT_FALSE(f.host.TimesUsed.empty());
    // As after a load: the first pixel's spectrum and the overview in the heat map.
    EXPECT_EQ(w.Charts->SpecAChart()->MapSpec->dataCount(), f.ws.Mosaic.nWaveNo);
    ui::HeatMapWindow& h = *f.desktop->HeatMap;
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(f.desktop->View.HeatMapShown);
    ASSERT_EQ(h.Grid().nx, c.mosaicWidth);
    EXPECT_EQ(h.Grid().At(3, 2), f.ws.Mosaic.OverviewMap.At(3, 2));
    EXPECT_FALSE(f.desktop->View.SingleSpecShown);
  }
}

// A Nicolet map is regrouped into a tile file, which the Bruker command then converts.
TEST(ConvertWindows, NicoletSpectraBecomeATileTheBrukerCommandConverts) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  TempDir data;
  for (int k = 1; k <= 6; ++k)
    WriteBytes(data / ("point000" + std::to_string(k) + ".jdx"), NicoletSpectrum(k));
  WriteBytes(data / "map.txt",
             "First map location: 0, 0\r\nLast map location: 20, 10\r\nMapping stage step: 10 "
             "micrometres\r\nTile name: Sample\r\n");
  f.host.OpenAnswers.push_back({data / "map.txt"});
  w.ConvertNicoletDXfilesToSPEfiles1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.host.Dialogs.back().Filter,
            "Converted Nicolet dx files - load map info file (*.txt)|*.txt|");
  const std::string tile = data / "Sample_0000_0000.dx";
  ASSERT_TRUE(std::filesystem::exists(tile));
  EXPECT_FALSE(std::filesystem::exists(data / "MachineTypeData.ini"));
  EXPECT_FALSE(f.host.Busy);

  f.host.OpenAnswers.push_back({tile});
  w.ConvertBrukerDXtoSPE1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.host.Dialogs.back().Filter, "Opus DX (*.DX)|*.DX");
  ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), 1u);
  EXPECT_EQ(f.ws.Mosaic.FPAsize, 64);
  // Pixel [x, y] holds map point 3y + x + 1 (values halved by the YFACTOR).
  EXPECT_FLOAT_EQ(f.ws.Tile.CubeSPE.At(0, 2, 1), 3.f);
  EXPECT_FLOAT_EQ(f.ws.Tile.CubeSPE.At(0, 0, 0), 0.5f);
  EXPECT_EQ(f.desktop->HeatMap->Grid().nx, 64);
}

// "Abort process" between two tiles: nothing of the conversion stays, neither tiles nor
// machine data, and the mosaic loaded before is kept.
TEST(ConvertWindows, AbortBetweenTilesLeavesTheFolderAsItWas) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  TempDir data;
  std::vector<std::string> files;
  for (int m = 0; m < 3; ++m) {
    files.push_back(data / ("sample_" + std::to_string(m) + "_0.dx"));
    WriteBytes(files.back(), DxTile(16));
  }
  f.host.OpenAnswers.push_back(files);
  // Call 2 is the one after the first tile.
  f.host.OnProcessEvents = [&](int call) {
    if (call == 2) w.AbortBitBtn->click();
  };
  w.ConvertBrukerDXtoSPE1->trigger();
  f.host.OnProcessEvents = nullptr;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_TRUE(f.ws.Mosaic.FPAtiles.empty());
  EXPECT_TRUE(FilesWithExtension(data, ".spe").empty());
  EXPECT_FALSE(std::filesystem::exists(data / "MachineTypeData.ini"));
  EXPECT_FALSE(f.host.Busy);
}

// Cancelling any of the dialogs of a conversion writes nothing and leaves the mosaic
// that was loaded before, caption included.
TEST(ConvertWindows, ACancelledDialogChangesNothing) {
  struct Case {
    const char* name;
    QAction* ui::MainWindow::*item;
    bool machineWindow;  // the open dialog answers, the machine data window is closed
  } cases[] = {
      {"Agilent open", &ui::MainWindow::ConvertDMDtoSPE1, false},
      {"Bruker open", &ui::MainWindow::ConvertBrukerDXtoSPE1, false},
      {"Nicolet open", &ui::MainWindow::ConvertNicoletDXfilesToSPEfiles1, false},
      {"PerkinElmer open", &ui::MainWindow::ConvertFSMtoSPE1, false},
      {"ENVI open", &ui::MainWindow::ConvertENVItoSPE1, false},
      {"FPA data open", &ui::MainWindow::ConvertFPAdata1, false},
      {"Agilent machine data", &ui::MainWindow::ConvertDMDtoSPE1, true},
      {"PerkinElmer machine data", &ui::MainWindow::ConvertFSMtoSPE1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopFixture f;
    ui::MainWindow& w = *f.desktop->Main;
    DemoSampleOptions options;
    options.TilesM = 2;
    options.TilesN = 1;
    options.FpaSize = 16;
    options.Bands = 210;
    DemoSample sample = WriteDemoSample(f.dir / "demo", options);
    f.host.OpenAnswers.push_back(sample.TileFiles);
    w.CommandButtons->LoadConvertedMosaicBitBtn()->click();
    const QString caption = w.windowTitle();
    const auto tiles = f.ws.Mosaic.FPAtiles;
    const float overview = f.ws.Mosaic.OverviewMap.At(20, 3);

    TempDir data;
    if (c.machineWindow) {
      WriteBytes(data / "s_0000_0000.dmd", DmdBytes(3, 16, 16, [](int, int, int) { return 1.f; }));
      WriteBytes(data / "s.hdr", AgilentHdr(1000, 1002));
      CopyReal(data, "perkinelmer/4x4_pixel_PE_image.fsm");
      const std::string file = c.item == &ui::MainWindow::ConvertDMDtoSPE1
                                   ? data / "s_0000_0000.dmd"
                                   : data / "4x4_pixel_PE_image.fsm";
      f.host.OpenAnswers.push_back({file});
      f.host.MachineDataAnswers.push_back(std::nullopt);
    } else {
      f.host.OpenAnswers.push_back({});
    }
    (w.*c.item)->trigger();
    EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
    EXPECT_EQ(w.windowTitle(), caption);
    ASSERT_EQ(f.ws.Mosaic.FPAtiles.size(), tiles.size());
    EXPECT_EQ(f.ws.Mosaic.FPAtiles[1].FPAfileName, tiles[1].FPAfileName);
    EXPECT_EQ(f.ws.Mosaic.FPAsize, 16);
    EXPECT_EQ(f.ws.Mosaic.OverviewMap.At(20, 3), overview);
    EXPECT_TRUE(FilesWithExtension(data, ".spe").empty());
    EXPECT_FALSE(std::filesystem::exists(data / "MachineTypeData.ini"));
    EXPECT_FALSE(f.host.Busy);
  }
}

// A file of the wrong kind stops the conversion with a message that names it; nothing is
// written and the mosaic loaded before stays.
TEST(ConvertWindows, AFileOfTheWrongKindGivesItsMessage) {
  struct Case {
    const char* name;
    QAction* ui::MainWindow::*item;
    const char* file;
    std::string content;
    std::string expected;  // how the message starts; every message names the file
  } cases[] = {
      {"Agilent", &ui::MainWindow::ConvertDMDtoSPE1, "s_0000_0000.dmd", "not a tile", ""},
      {"Bruker", &ui::MainWindow::ConvertBrukerDXtoSPE1, "s_0_0.dx", "##TITLE=x\n", ""},
      {"PerkinElmer", &ui::MainWindow::ConvertFSMtoSPE1, "s.fsm", std::string(600, 'x'), ""},
      {"ENVI", &ui::MainWindow::ConvertENVItoSPE1, "s.dat", std::string(64, '\0'),
       EnviMessage(EnviProblem::HeaderCount)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopFixture f;
    ui::MainWindow& w = *f.desktop->Main;
    TempDir data;
    WriteBytes(data / c.file, c.content);
    WriteBytes(data / "s.hdr", AgilentHdr(1000, 1002));
    f.host.OpenAnswers.push_back({data / c.file});
    f.host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
    (w.*c.item)->trigger();
    ASSERT_EQ(f.host.Messages.size(), 1u);
    EXPECT_NE(f.host.Messages[0].find(c.file), std::string::npos) << f.host.Messages[0];
    EXPECT_EQ(f.host.Messages[0].substr(0, c.expected.size()), c.expected);
    EXPECT_TRUE(f.ws.Mosaic.FPAtiles.empty());
    EXPECT_TRUE(FilesWithExtension(data, ".spe").empty());
    EXPECT_FALSE(std::filesystem::exists(data / "MachineTypeData.ini"));
    EXPECT_FALSE(f.host.Busy);
  }
}

// Where the converted tiles cannot be written, the message names the place, and no
// machine data file, no temporary and no part of a set is left behind.
TEST(ConvertWindows, AFolderThatCannotBeWrittenLeavesNothingHalfWritten) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  TempDir data;
  WriteBytes(data / "s_0000_0000.dmd", DmdBytes(3, 16, 16, [](int, int, int) { return 1.f; }));
  WriteBytes(data / "s.hdr", AgilentHdr(1000, 1002));
  // A directory where the converted tile should go: the tile cannot be put in place.
  std::filesystem::create_directory(data / "s_0000_0000_xy_0000_0000.spe");
  f.host.OpenAnswers.push_back({data / "s_0000_0000.dmd"});
  f.host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
  w.ConvertDMDtoSPE1->trigger();
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("s_0000_0000_xy_0000_0000.spe"), std::string::npos)
      << f.host.Messages[0];
  EXPECT_FALSE(std::filesystem::exists(data / "MachineTypeData.ini"));
  EXPECT_TRUE(FilesWithExtension(data, ".part").empty());
  EXPECT_TRUE(f.ws.Mosaic.FPAtiles.empty());
  EXPECT_FALSE(f.host.Busy);

  // The tile mode conversion into a directory that cannot be created (under a file).
  DemoSampleOptions options;
  options.TilesM = 2;
  options.TilesN = 1;
  options.FpaSize = 16;
  options.Bands = 10;
  DemoSample sample = WriteDemoSample(f.dir / "demo", options);
  WriteBytes(data / "plain.txt", "x");
  f.host.OpenAnswers.push_back(sample.TileFiles);
  f.host.NewDirectoryAnswers.push_back(data.Path() + "plain.txt/Converted");
  WhenModal([&] { f.desktop->ConvertFPAdata->OKBitBtn->click(); });
  w.ConvertFPAdata1->trigger();
  ASSERT_EQ(f.host.Messages.size(), 2u);
  EXPECT_NE(f.host.Messages[1].find("plain.txt/Converted"), std::string::npos)
      << f.host.Messages[1];
  EXPECT_NE(f.host.Messages[1].find("cannot be created"), std::string::npos);
  EXPECT_EQ(FilesWithExtension(data, ".spe").size(), 0u);
}

struct FpaRoad {
  DesktopFixture f;
  DemoSample sample;
  FpaRoad() {
    DemoSampleOptions options;
    options.TilesM = 2;
    options.TilesN = 1;
    options.FpaSize = 16;
    options.Bands = 10;
    sample = WriteDemoSample(f.dir / "demo", options);
  }
};

// "Convert FPA data between transmission and absorbance": the window opens on the
// mode of the tiles' machine data; its OK asks for the new directory and converts.
TEST(ConvertWindows, FpaDataConversionWritesTheNewModeIntoTheNewDirectory) {
  FpaRoad r;
  DesktopFixture& f = r.f;
  ui::ConvertFPAdataWindow& cw = *f.desktop->ConvertFPAdata;
  const std::string out = f.dir / "out/Converted";
  f.host.OpenAnswers.push_back(r.sample.TileFiles);
  f.host.NewDirectoryAnswers.push_back(out);
  int shownLoaded = -1, shownTarget = -1;
  WhenModal([&] {
    shownLoaded = cw.LoadedFPAdataFormatRadioGroup->ItemIndex();
    shownTarget = cw.ConvertToFPAdataFormatRadioGroup->ItemIndex();
    cw.ConvertToFPAdataFormatRadioGroup->Item(1)->click();  // into transmittance 0-1
    cw.OKBitBtn->click();
  });
  f.desktop->Main->ConvertFPAdata1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.host.Dialogs.back().Filter, "Convert FPA tiles to new spectrum format (*.spe)|*.SPE");
  EXPECT_TRUE(f.host.Dialogs.back().MultiSelect);
  EXPECT_EQ(shownLoaded, 0);
  EXPECT_EQ(shownTarget, 0);
  ASSERT_EQ(f.host.NewDirectoryStarts.size(), 1u);
  EXPECT_EQ(f.host.NewDirectoryStarts[0], FolderOf(r.sample.TileFiles[0]));

  for (const std::string& tile : r.sample.TileFiles) {
    std::vector<float> before = ReadFloatFile(tile);
    std::vector<float> after = ReadFloatFile(out + "/" + FileNameOf(tile));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k : {std::size_t{0}, before.size() / 2, before.size() - 1})
      EXPECT_NEAR(after[k], std::pow(10.0, -before[k]), 1e-6) << tile << " " << k;
    EXPECT_EQ(ReadBytes(ChangeExtension(out + "/" + FileNameOf(tile), "wno")),
              ReadBytes(ChangeExtension(tile, "wno")));
  }
  EXPECT_EQ(ReadBytes(out + "/MachineTypeData.ini"),
            "Machine=Agilent\r\nFPAsize=16\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=T\r\n"
            "MeasuredTilePixels=16 x 16\r\n");
  EXPECT_EQ(f.host.States.back(), "Finished");
  EXPECT_FALSE(f.host.TimesUsed.empty());
  EXPECT_FALSE(f.host.Busy);
  // The window keeps its choices for the next showing until it reads the next tiles' mode.
  EXPECT_EQ(cw.ConvertToFPAdataFormatRadioGroup->ItemIndex(), 1);
}

TEST(ConvertWindows, FpaDataConversionCancelledWritesNothing) {
  struct Case {
    const char* name;
    bool windowCancelled;
  } cases[] = {{"conversion window", true}, {"new directory", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FpaRoad r;
    DesktopFixture& f = r.f;
    ui::ConvertFPAdataWindow& cw = *f.desktop->ConvertFPAdata;
    f.ws.Mosaic.FPAresolution =
        7.f;  // what the loaded mosaic holds; the tiles' machine data say 5.5
    f.ws.Mosaic.SpecFPArawMode = "%T";
    f.host.OpenAnswers.push_back(r.sample.TileFiles);
    if (!c.windowCancelled) f.host.NewDirectoryAnswers.push_back(std::nullopt);
    WhenModal([&] { (c.windowCancelled ? cw.BitBtn2 : cw.OKBitBtn)->click(); });
    f.desktop->Main->ConvertFPAdata1->trigger();
    EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
    EXPECT_EQ(f.host.NewDirectoryStarts.size(), c.windowCancelled ? 0u : 1u);
    EXPECT_EQ(FilesWithExtension(f.dir, ".spe").size(), r.sample.TileFiles.size());
    EXPECT_EQ(f.ws.Mosaic.FPAresolution, 7.f);
    EXPECT_EQ(f.ws.Mosaic.SpecFPArawMode, "%T");
  }
}

TEST(ConvertWindows, FpaDataWindowWithoutMachineDataDoesNotOpen) {
  FpaRoad r;
  DesktopFixture& f = r.f;
  std::filesystem::remove(r.sample.MachineDataFile);
  f.host.OpenAnswers.push_back(r.sample.TileFiles);
  f.desktop->Main->ConvertFPAdata1->trigger();  // no modal window: it would hang here
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("MachineTypeData.ini"), std::string::npos);
  EXPECT_FALSE(f.desktop->ConvertFPAdata->isVisible());
}

// "Create sp1 and sp2 from spe files" on the loaded mosaic: the derivative files of every
// tile, and the finished state with the normal cursor.
TEST(ConvertWindows, DerivativeFilesOfTheLoadedMosaicEndFinished) {
  FpaRoad r;
  DesktopFixture& f = r.f;
  f.host.OpenAnswers.push_back(r.sample.TileFiles);
  f.desktop->Main->CommandButtons->LoadConvertedMosaicBitBtn()->click();
  f.ws.User.Settings.Include2ndDerivative = true;
  f.host.States.clear();
  f.desktop->Main->TradeSpaceForTime1->trigger();
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  for (const std::string& tile : r.sample.TileFiles) {
    EXPECT_TRUE(std::filesystem::exists(ChangeExtension(tile, "sp1"))) << tile;
    EXPECT_TRUE(std::filesystem::exists(ChangeExtension(tile, "sp2"))) << tile;
  }
  ASSERT_FALSE(f.host.States.empty());
  EXPECT_EQ(f.host.States.back(), "Finished");
  EXPECT_FALSE(f.host.Busy);
}

// The machine data window itself: its lists follow the raw mode's family, OK stores the
// absorbance names, and a pixel size that is not a number changes nothing.
TEST(ConvertWindows, MachineDataWindowShowsAndStoresTheChoice) {
  DesktopFixture f;
  ui::MachineDataWindow& m = *f.desktop->MachineData;
  EXPECT_EQ(m.windowTitle(), "Machine data format");
  EXPECT_EQ(m.FPAsizeRadioGroup->ItemIndex(), 3);  // 128x128 at first

  MachineDataChoice reflect = Choice(32, 6.25f, "R", "%R");
  m.FormShow(reflect);
  ASSERT_EQ(m.SpectRawModeRadioGroup->Count(), 3);
  EXPECT_EQ(m.SpectRawModeRadioGroup->Item(0)->text(),
            "log(1/R): Apparent absorbance. Your data are >0");
  EXPECT_EQ(m.SpectRawModeRadioGroup->ItemIndex(), 1);
  EXPECT_EQ(m.SpectConvModeRadioGroup->ItemIndex(), 2);
  EXPECT_EQ(m.FPAsizeRadioGroup->ItemIndex(), 1);
  EXPECT_EQ(m.PixelSizeEdit->text(), "6.250");
  EXPECT_TRUE(m.SpectRawModeRadioGroup->isEnabled());
  MachineDataChoice ok = m.OKBitBtnClick();
  EXPECT_EQ(ok.RawMode, "T");
  EXPECT_EQ(ok.ConvMode, "%T");
  EXPECT_EQ(ok.FPAsize, 32);

  MachineDataChoice fixed = Choice(64, 50.f, "%T", "A");
  fixed.RawModeEnabled = false;
  std::optional<MachineDataChoice> chosen;
  WhenModal([&] {
    m.FPAsizeRadioGroup->Item(0)->click();
    m.PixelSizeEdit->setText("12.5");
    m.SpectConvModeRadioGroup->Item(1)->click();
    m.OKBitBtn->click();
  });
  chosen = m.Choose(fixed);
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(m.SpectRawModeRadioGroup->isEnabled());
  EXPECT_EQ(m.SpectRawModeRadioGroup->Item(0)->text(),
            "A: Absorbance. Your data are >0 [A=log(1/T)]");
  EXPECT_EQ(chosen->FPAsize, 16);
  EXPECT_FLOAT_EQ(chosen->FPAresolution, 12.5f);
  EXPECT_EQ(chosen->RawMode, "%T");
  EXPECT_EQ(chosen->ConvMode, "T");

  // Not a number: the message, and the values the window was shown with.
  m.FormShow(fixed);
  m.PixelSizeEdit->setText("abc");
  m.FPAsizeRadioGroup->Item(0)->click();
  MachineDataChoice bad = m.OKBitBtnClick();
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("abc"), std::string::npos) << f.host.Messages[0];
  EXPECT_EQ(bad.FPAsize, 64);
  EXPECT_FLOAT_EQ(bad.FPAresolution, 50.f);

  // An unknown mode: both lists are empty and the modes stay as they were.
  m.FormShow(Choice(128, 5.5f, "", ""));
  EXPECT_EQ(m.SpectRawModeRadioGroup->Count(), 0);
  EXPECT_EQ(m.OKBitBtnClick().RawMode, "");
}

TEST(ConvertWindows, NewDirectoryWindowKeepsItsNameBetweenShowings) {
  DesktopFixture f;
  ui::CreateNewDirWindow& n = *f.desktop->CreateNewDir;
  EXPECT_EQ(n.windowTitle(), "Create new directory");
  EXPECT_EQ(n.NewSubDirEdit->text(), "Converted");
  std::filesystem::create_directories(f.dir / "tiles");
  WhenModal([&] { n.OKBitBtn->click(); });
  EXPECT_EQ(n.Choose(f.dir / "tiles"), NoSlash(f.dir / "tiles") + "/Converted");

  WhenModal([&] {
    n.NewSubDirEdit->setText("Transmittance");
    n.OKBitBtn->click();
  });
  EXPECT_EQ(n.Choose(f.dir.Path()), NoSlash(f.dir.Path()) + "/Transmittance");
  WhenModal([&] { n.CancelBitBtn->click(); });
  EXPECT_EQ(n.Choose(f.dir.Path()), std::nullopt);
  EXPECT_EQ(n.NewSubDirEdit->text(), "Transmittance");
}

// The desktop's own host answers with its windows.
TEST(ConvertWindows, TheDesktopHostShowsTheConversionWindows) {
  Application();
  TempDir dir;
  ScopedWorkingFolder inDir(dir.Path());
  // The real desktop keeps its window places in the user's settings: here in the test's folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir.Path()));
  {
    Workspace ws;
    ui::Desktop d(ws);
    WhenModal([&] {
      d.MachineData->PixelSizeEdit->setText("7.000");
      d.MachineData->OKBitBtn->click();
    });
    std::optional<MachineDataChoice> c = d.host.ChooseMachineData(Choice(64, 5.5f, "A", "T"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FPAsize, 64);
    EXPECT_FLOAT_EQ(c->FPAresolution, 7.f);
    EXPECT_EQ(c->ConvMode, "T");

    WhenModal([&] { d.CreateNewDir->OKBitBtn->click(); });
    EXPECT_EQ(d.host.ChooseNewDirectory(dir.Path()), NoSlash(dir.Path()) + "/Converted");
  }
}

}  // namespace
}  // namespace pelora::test
