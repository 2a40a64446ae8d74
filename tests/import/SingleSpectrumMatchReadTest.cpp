// SPDX-License-Identifier: GPL-3.0-or-later
// A spectrum read from its file and handed to the library's match, as the menu entries and
// the match command do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/MatchSpectra.h"
#include "analysis/SingleSpectrumMatch.h"
#include "import/SingleSpectrumReaders.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;

// The library of six real ATR spectra against the six real queries.
struct RealLibrary : ::testing::Test {
  TempDir dir;
  Workspace ws;
  TestHost host;
  void SetUp() override {
    ws.User.DefaultsFileName = dir / "UserDefault.usd";
    host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
    ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host,
                               std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt",
                               RefSpecLoadOrigin::SingleSpectrumCsv));
    CheckwRangeActive(ws.User, ws.Library, DefaultWeightCells(ws.User.Settings));
  }
};

// A loaded mosaic's grid, modes and references on that grid are the mosaic's: a
// match puts the spectrum and the references on its own grid beside them.
TEST_F(RealLibrary, EachRealQueryRanksAReferenceOfItsOwnGroupFirst) {
  ws.Mosaic.WaveNo = {900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800};
  ws.Mosaic.nWaveNo = 10;
  ws.Mosaic.SpecFPArawMode = "A";
  MatchTilesAndRefSpectra(ws.User.Format, ws.Mosaic, ws.Library);
  const auto mapGrid = ws.Mosaic.WaveNo;
  const auto mapRef = ws.Library.RefSpec[0].w;
  const float mapLow = ws.Library.RefSpec[0].wLow;
  struct Case {
    const char* file;
    const char* group;
  } cases[] = {{"HDPE", "pe"}, {"LDPE", "pe"}, {"PET", "pet"},
               {"PLA", "pla"}, {"PP", "pp"},   {"PS", "ps"}};
  for (bool whole : {false, true}) {
    ws.Library.UseAllSpectraRange = whole;
    for (const auto& c : cases) {
      const std::string path =
          std::string(PELORA_REAL_DATA) + "/spectra/mpx_" + c.file + "_atr.csv";
      auto messages =
          MatchReadSpectrum(ws.User, ws.Library, ws.Single, host, ReadSingleSpectrumCsv(path, '.'));
      EXPECT_TRUE(messages.empty());
      ASSERT_EQ(ws.Single.SingleSpecCorrResult.size(), 6u);
      EXPECT_EQ(ws.Single.SingleSpecCorrResult[0].Group, c.group)
          << c.file << " whole range " << whole;
      EXPECT_GT(ws.Single.SingleSpecCorrResult[0].meanProb, 0.5f) << c.file;
      for (std::size_t k = 1; k < 6; ++k)
        EXPECT_LE(ws.Single.SingleSpecCorrResult[k].meanProb,
                  ws.Single.SingleSpecCorrResult[k - 1].meanProb);
      EXPECT_EQ(ws.Single.SingleSpecWaveNo.size(), 3451u);
      ASSERT_EQ(ws.Single.SingleSpecRefs.size(), 6u);
      EXPECT_EQ(ws.Single.SingleSpecRefs[0].w.size(), 3451u);
      EXPECT_EQ(ws.Mosaic.WaveNo, mapGrid);
      EXPECT_EQ(ws.Mosaic.nWaveNo, 10);
      EXPECT_EQ(ws.Library.RefSpec[0].w, mapRef);
      EXPECT_EQ(ws.Library.RefSpec[0].wLow, mapLow);
    }
  }
  EXPECT_EQ(host.States.back(), "");
}

TEST_F(RealLibrary, TheClickReadsTheChosenFileAndThrowsADxEntryError) {
  auto readDx = [](const std::string& file) { return ReadSingleSpectrumDx(file); };
  WriteBytes(
      dir / "bad.dx",
      "##FIRSTX=x1\n##LASTX=2\n##DELTAX=1\n##NPOINTS=2\n##YFACTOR=1\n##XYDATA\n1 1 2\n##END=\n");
  host.OpenAnswers.push_back({dir / "bad.dx"});
  EXPECT_THAT(
      [&] {
        MatchSingleSpecToDBClick(ws.User, ws.Library, ws.Single, host,
                                 SingleSpectrumFilter(SingleSpectrumFormat::Dx), readDx);
      },
      testing::ThrowsMessage<DxEntryError>(
          testing::StrEq("'" + dir / "bad.dx" +
                         "': ##FIRSTX: The .dx file had an invalid entry. x1 should "
                         "be a real number")));
  EXPECT_EQ(host.Dialogs.back().Filter,
            "Single spectrum for database match (*.dx)|*.DX|Any file (*.*)|*.*");

  const std::string sbo = std::string(PELORA_REAL_DATA) + "/jcamp/SBO.jdx";
  host.OpenAnswers.push_back({sbo});
  EXPECT_EQ(MatchSingleSpecToDBClick(ws.User, ws.Library, ws.Single, host,
                                     SingleSpectrumFilter(SingleSpectrumFormat::Dx), readDx),
            sbo);
  EXPECT_EQ(ws.Single.SingleSpecRawMode, "T");
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "");  // the mosaic's mode is not the spectrum's
  EXPECT_EQ(ws.Single.SingleSpecWaveNo.size(), 1868u);
  EXPECT_EQ(ws.Single.SingleSpecCorrResult.size(), 6u);
  EXPECT_EQ(host.States.back(), "");
}

}  // namespace
}  // namespace pelora
