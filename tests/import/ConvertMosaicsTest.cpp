// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ConvertMosaics.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "import/ImportFixture.h"
#include "support/Version.h"

namespace pelora {
namespace {

using namespace test;

TEST(ConvertMosaics, DialogFiltersAndCancel) {
  const std::pair<ConvertFormat, std::string> filters[] = {
      {ConvertFormat::Agilent, "Converted DMD (*.dmd)|*.DMD"},
      {ConvertFormat::Bruker, "Opus DX (*.DX)|*.DX"},
      {ConvertFormat::PerkinElmer, "PerkinElmer FSM (*.FSM|*.FSM"},
      {ConvertFormat::Envi, "ENVI format - load both a header and a data file (*.*|*.*"},
  };
  for (const auto& [format, filter] : filters) {
    Workspace ws;
    TestHost host;
    ws.Mosaic.FPAtiles.resize(3);
    ws.Mosaic.SpecFPArawMode = "T";
    host.OpenAnswers.push_back({});
    auto outcome = ConvertMosaics(ws, host, format);
    ASSERT_EQ(host.Dialogs.size(), 1u);
    EXPECT_EQ(host.Dialogs[0].Filter, filter);
    EXPECT_TRUE(host.Dialogs[0].MultiSelect);
    // Cancelled: nothing changes, not even the caption.
    EXPECT_FALSE(outcome.Ran);
    EXPECT_EQ(outcome.Caption, "");
    EXPECT_EQ(ws.Mosaic.FPAtiles.size(), 3u);
    EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "T");
  }
}

TEST(ConvertMosaics, DefaultsFromAnExistingMachineDataFile) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  PrepareWorkspace(ws, dir);
  SetFPAsize(ws.Mosaic, 64);
  ws.Mosaic.FPAresolution = 9;
  ws.Mosaic.SpecFPArawMode = "T";
  WriteBytes(dir / "s_0000_0000.dmd", DmdBytes(1, 4, 4, [](int, int, int) { return 0.5f; }));
  WriteBytes(dir / "s.hdr", AgilentHdr(1000, 1002));
  WriteBytes(
      dir / "MachineTypeData.ini",
      "Machine=Agilent\r\nFPAsize=32\r\nFPAresolution=6,250\r\nSpectroscopyRawDataMode=%t\r\n"
      "SpectroscopyConvDataMode=a\r\nMaxNtiles=0\r\n");
  host.MachineDataAnswers.push_back(Choice(16, 6.25f, "%T", "A"));
  // The missing file is reported and the conversion runs on, until the reader needs that file.
  EXPECT_THROW(ConvertMosaicFiles(ws, host, ConvertFormat::Agilent,
                                  {dir / "s_0000_0000.dmd", dir / "gone_0000_0001.dmd"}),
               IoError);
  ASSERT_EQ(host.MachineDataShown.size(), 1u);
  // The tiles' own 4 x 4 pixels, not the earlier file's 32: the header wins.
  EXPECT_EQ(host.MachineDataShown[0].FPAsize, 16);
  EXPECT_FLOAT_EQ(host.MachineDataShown[0].FPAresolution, 6.25f);
  EXPECT_EQ(host.MachineDataShown[0].RawMode, "%T");
  EXPECT_EQ(host.MachineDataShown[0].ConvMode, "A");
  ASSERT_GE(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0], "The file " + dir / "gone_0000_0001.dmd" + " is missing");
  EXPECT_FALSE(AnyFileWithExtension(dir, ".spe"));
  EXPECT_EQ(
      MosaicLoadedCaption(dir / "s_0000_0000.dmd"),
      test::kCaptionStart + " - Mosaic loaded: " + dir.Path().substr(0, dir.Path().size() - 1));
}

TEST(ConvertMosaics, DefaultsWithoutMachineDataFileAndTheFinalState) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  PrepareWorkspace(ws, dir);
  ws.Tile.NoiseAvailable = true;
  WriteBytes(dir / "s_0000_0000.dmd",
             DmdBytes(3, 16, 16, [](int k, int i, int j) { return 0.1f * k + 0.001f * (i + j); }));
  WriteBytes(dir / "s_0001_0000.dmd", DmdBytes(3, 16, 16, [](int, int, int) { return 2.0f; }));
  WriteBytes(dir / "s.hdr", AgilentHdr(1000, 1002));
  host.MachineDataAnswers.push_back(Choice(16, 2.0f, "A", "A"));
  auto outcome = ConvertMosaicFiles(ws, host, ConvertFormat::Agilent,
                                    {dir / "s_0000_0000.dmd", dir / "s_0001_0000.dmd"});
  ASSERT_TRUE(outcome.Ran);
  // The converter's defaults: the FPA size that holds the tiles' pixels, 5.5 µm, "A" and "A".
  EXPECT_EQ(host.MachineDataShown[0].FPAsize, 16);
  EXPECT_FLOAT_EQ(host.MachineDataShown[0].FPAresolution, 5.5f);
  EXPECT_EQ(host.MachineDataShown[0].RawMode, "A");
  // As if loaded: last tile in memory with its derivatives, extents from the list, noise off.
  EXPECT_EQ(ws.Tile.CubeSPE.At(0, 0, 0), 2.0f);
  EXPECT_EQ(ws.Tile.CubeSP1.Bands(), 3);
  EXPECT_FALSE(ws.Tile.NoiseAvailable);
  EXPECT_EQ(ws.Mosaic.mTileMax, 1);
  EXPECT_EQ(ws.Mosaic.ActiveTiles.SizeX(), 2);
  ASSERT_FALSE(host.TimesUsed.empty());
  EXPECT_EQ(host.TimesUsed.back().rfind("Time used for this process: ", 0), 0u);
  // Overview points: x from j, z from i, both times the pixel size; clipped to [0, 1].
  ASSERT_EQ(outcome.Overview.size(), 32u * 32u);
  const auto& p = outcome.Overview[static_cast<std::size_t>(17) * 32 + 3];  // i = 17, j = 3
  EXPECT_DOUBLE_EQ(p.x, 6.0);
  EXPECT_DOUBLE_EQ(p.z, 34.0);
  EXPECT_EQ(p.value, 1.0f);  // 2.0 clipped to the upper bound
}

// An earlier conversion of another instrument left its file: its pixel size says nothing
// about these tiles, so the converter's own default is offered, and the file is named unused.
TEST(ConvertMosaics, AnotherInstrumentsMachineDataFileIsNotUsed) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  PrepareWorkspace(ws, dir);
  WriteBytes(dir / "s_0000_0000.dmd", DmdBytes(1, 16, 16, [](int, int, int) { return 0.5f; }));
  WriteBytes(dir / "s.hdr", AgilentHdr(1000, 1002));
  WriteBytes(dir / "MachineTypeData.ini",
             "Machine=Unknown ENVI\r\nFPAsize=128\r\nFPAresolution=1.000\r\n"
             "SpectroscopyRawDataMode=T\r\nSpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\n");
  host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
  ASSERT_TRUE(ConvertMosaicFiles(ws, host, ConvertFormat::Agilent, {dir / "s_0000_0000.dmd"}).Ran);
  ASSERT_EQ(host.MachineDataShown.size(), 1u);
  EXPECT_FLOAT_EQ(host.MachineDataShown[0].FPAresolution, 5.5f);
  EXPECT_EQ(host.MachineDataShown[0].RawMode, "A");
  EXPECT_EQ(ws.Import.MachineSources.IgnoredFileMachine, "Unknown ENVI");
  EXPECT_EQ(ws.Import.MachineSources.FPAresolution, MachineValueSource::Default);
  EXPECT_EQ(ws.Import.MachineSources.FPAsize, MachineValueSource::Header);
}

// The menu command over a folder whose machine data is another mosaic's: it says so, naming
// the tiles, and offers a new directory, into which the tiles and their machine data go; the
// folder's own machine data stays. Cancelled, nothing is converted.
TEST(ConvertMosaics, AFolderOfOtherTilesOffersANewDirectory) {
  for (const bool chosen : {true, false}) {
    SCOPED_TRACE(chosen);
    TempDir dir;
    Workspace ws;
    TestHost host;
    PrepareWorkspace(ws, dir);
    WriteBytes(dir / "s_0000_0000.dmd", DmdBytes(1, 16, 16, [](int, int, int) { return 0.5f; }));
    WriteBytes(dir / "s.hdr", AgilentHdr(1000, 1002));
    const std::string earlier =
        "Machine=Unknown ENVI\r\nFPAsize=16\r\nFPAresolution=25.000\r\n"
        "SpectroscopyRawDataMode=A\r\nSpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\n"
        "MosaicName=cube\r\nBands=1\r\n";
    WriteBytes(dir / "MachineTypeData.ini", earlier);
    WriteBytes(dir / "cube_xy_0000_0000.spe", std::string(1024, '\0'));
    host.OpenAnswers.push_back({dir / "s_0000_0000.dmd"});
    host.NewDirectoryAnswers.push_back(chosen ? std::optional<std::string>(dir / "Converted")
                                              : std::nullopt);
    host.MachineDataAnswers.push_back(Choice(16, 5.5f, "A", "A"));
    const ConvertOutcome outcome = ConvertMosaics(ws, host, ConvertFormat::Agilent);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("describes the tiles 'cube_xy_0000_0000.spe' of another "
                                    "conversion"),
              std::string::npos)
        << host.Messages[0];
    EXPECT_EQ(host.NewDirectoryStarts, std::vector<std::string>{dir.Path()});
    EXPECT_EQ(outcome.Ran, chosen);
    EXPECT_EQ(ReadBytes(dir / "MachineTypeData.ini"), earlier);
    EXPECT_FALSE(FileExists(dir / "s_0000_0000_xy_0000_0000.spe"));
    EXPECT_EQ(FileExists(dir / "Converted/s_0000_0000_xy_0000_0000.spe"), chosen);
    EXPECT_EQ(FileExists(dir / "Converted/MachineTypeData.ini"), chosen);
    if (chosen) {
      EXPECT_EQ(outcome.Caption, test::kCaptionStart + " - Mosaic loaded: " + dir / "Converted");
    }
    EXPECT_TRUE(ws.Import.ConvertOutputFolder.empty());
  }
}

TEST(ConvertMosaics, OverviewPointsOfAnEmptyMosaic) {
  Workspace ws;
  EXPECT_TRUE(OverviewPoints(ws.Mosaic).empty());
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 4;
  EXPECT_THROW(OverviewPoints(ws.Mosaic), RangeError);
}

}  // namespace
}  // namespace pelora
