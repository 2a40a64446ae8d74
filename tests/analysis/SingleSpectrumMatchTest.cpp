#include "analysis/SingleSpectrumMatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/MatchSpectra.h"
#include "library/RefSpecDerivatives.h"
#include "library/RefSpecLoader.h"
#include "library/WaveRanges.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

Workspace GridWorkspace(float first, float last, float step) {
  Workspace ws;
  SingleSpectrumData d;
  for (float w = first; w <= last + 1e-3f; w += step) {
    d.WaveNo.push_back(w);
    d.Values.push_back(0);
  }
  SetSingleSpectrum(ws.Single, d);
  return ws;
}

TEST(SingleSpectrumMatch, RankingTakesTheLowerIndexOnTiesAndLeavesZerosUnranked) {
  Workspace ws;
  ws.Library.RefSpec.resize(3);
  const char* names[] = {"PE a", "Sand", "PE b"};
  for (int k = 0; k < 3; ++k) {
    ws.Library.RefSpec[k].Heading = names[k];
    ws.Library.RefSpec[k].Group = k == 1 ? "natural" : "pe";
  }
  RankSingleSpectrum(ws.Library, ws.Single, {0.8f, 0.f, 0.8f});
  ASSERT_EQ(ws.Single.SingleSpecCorrResult.size(), 3u);
  EXPECT_EQ(ws.Single.SingleSpecCorrResult[0].Heading, "PE a");
  EXPECT_EQ(ws.Single.SingleSpecCorrResult[1].Heading, "PE b");
  EXPECT_EQ(ws.Single.SingleSpecCorrResult[2].meanProb, -1.0f);
  EXPECT_EQ(ws.Single.SingleSpecRank[0], 0);
  EXPECT_EQ(ws.Single.SingleSpecRank[1], 2);
  EXPECT_EQ(SingleSpecRefForLine(ws.Single, 2), 0);  // an unranked line shows the first reference
  EXPECT_EQ(SingleSpecResultLines(ws.User.Format, ws.Single),
            (std::vector<std::string>{"pe  (PE a) - Score: 0.8000", "pe  (PE b) - Score: 0.8000",
                                      "  () - Score: -1.0000"}));
  ws.User.Format.DecimalSeparator = ',';
  EXPECT_EQ(SingleSpecResultLines(ws.User.Format, ws.Single)[0], "pe  (PE a) - Score: 0,8000");
  EXPECT_THROW(SingleSpecRefForLine(ws.Single, 3), RangeError);
  SingleSpecCorrCloseClick(ws.Single);
  EXPECT_TRUE(ws.Single.SingleSpecCorrResult.empty());
}

TEST(SingleSpectrumMatch, Co2WindowOnlyWhereTheRangeReachesAboveIt) {
  struct Case {
    float first, last, lo, hi;
    bool exclude;
    int expectCount;
    float firstKept, lastKept;
  } cases[] = {
      // 2000 ... 3000 step 10: 2250 ... 2440 (20 points) left out.
      {2000, 3000, 2000, 3000, true, 101 - 20, 2000, 3000},
      {2000, 3000, 2000, 3000, false, 101, 2000, 3000},
      // The range ends inside the band: nothing left out.
      {2000, 3000, 2000, 2300, true, 31, 2000, 2300},
      // The spectrum ends at 2300: nothing left out.
      {2000, 2300, 1000, 4000, true, 31, 2000, 2300},
      // The range bounds are clipped to the spectrum.
      {2000, 2200, 100, 9000, true, 21, 2000, 2200},
      // A spectrum that starts inside the band loses everything below its upper bound.
      {2300, 2600, 2300, 2600, true, 16, 2450, 2600},
      // A range entirely below the spectrum has no points.
      {2000, 2200, 100, 900, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Workspace ws = GridWorkspace(c.first, c.last, 10);
    ws.User.Settings.ExcludeCO2 = c.exclude;
    auto p = SingleSpectrumPoints(ws.User.Settings, ws.Single, c.lo, c.hi);
    ASSERT_EQ(static_cast<int>(p.size()), c.expectCount)
        << c.first << " " << c.last << " " << c.lo << " " << c.hi;
    if (p.empty()) continue;
    EXPECT_FLOAT_EQ(ws.Single.SingleSpecWaveNo[p.front()], c.firstKept);
    EXPECT_FLOAT_EQ(ws.Single.SingleSpecWaveNo[p.back()], c.lastKept);
  }
}

TEST(SingleSpectrumMatch, CorrelationOfScaledFlatAndInvertedSpectra) {
  Workspace ws = GridWorkspace(1000, 1100, 10);
  RefSpecType ref;
  RefOnGridType onGrid;
  const std::size_t n = ws.Single.SingleSpecWaveNo.size();
  onGrid.w.resize(n);
  for (std::size_t k = 0; k < n; ++k) onGrid.w[k] = {static_cast<float>(k * k % 7), 0, 0};
  std::vector<int> all;
  for (int k = 0; k < static_cast<int>(n); ++k) all.push_back(k);
  struct Case {
    float scale, offset, r2, slope;
  } cases[] = {{2, 3, 1, 2}, {-1, 0, 1, -1}, {0, 5, 0, 0}};
  for (const auto& c : cases) {
    for (std::size_t k = 0; k < n; ++k)
      ws.Single.SingleSpec[k][0] = c.scale * onGrid.w[k][0] + c.offset;
    float r2 = -9, slope = -9;
    CorrelateSingleSpectrum(ws.Single, ref, onGrid, all, 0, r2, slope);
    EXPECT_NEAR(r2, c.r2, 1e-5) << c.scale;
    EXPECT_NEAR(slope, c.slope, 1e-5) << c.scale;
  }
  float r2 = -9, slope = -9;
  CorrelateSingleSpectrum(ws.Single, ref, onGrid, {}, 0, r2, slope);
  EXPECT_EQ(r2, 0);
  onGrid.w.resize(3);
  EXPECT_THROW(CorrelateSingleSpectrum(ws.Single, ref, onGrid, all, 0, r2, slope), RangeError);
}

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
      auto messages = MatchSingleSpectrumFile(ws.User, ws.Library, ws.Single, host, path,
                                              SingleSpectrumFormat::Csv);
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
  WriteBytes(
      dir / "bad.dx",
      "##FIRSTX=x1\n##LASTX=2\n##DELTAX=1\n##NPOINTS=2\n##YFACTOR=1\n##XYDATA\n1 1 2\n##END=\n");
  host.OpenAnswers.push_back({dir / "bad.dx"});
  auto click = [&] {
    return MatchSingleSpecToDBClick(ws.User, ws.Library, ws.Single, host, SingleSpectrumFormat::Dx);
  };
  EXPECT_TRUE(LibraryForSingleSpectrum(ws.Library, host, nullptr));
  EXPECT_THAT(click, testing::ThrowsMessage<DxEntryError>(
                         testing::StrEq("'" + dir / "bad.dx" +
                                        "': ##FIRSTX: The .dx file had an invalid entry. x1 should "
                                        "be a real number")));
  EXPECT_EQ(host.Dialogs.back().Filter,
            "Single spectrum for database match (*.dx)|*.DX|Any file (*.*)|*.*");

  const std::string sbo = std::string(PELORA_REAL_DATA) + "/jcamp/SBO.jdx";
  host.OpenAnswers.push_back({sbo});
  EXPECT_EQ(click(), sbo);
  EXPECT_EQ(ws.Single.SingleSpecRawMode, "T");
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "");  // the mosaic's mode is not the spectrum's
  EXPECT_EQ(ws.Single.SingleSpecWaveNo.size(), 1868u);
  EXPECT_EQ(ws.Single.SingleSpecCorrResult.size(), 6u);
}

TEST(SingleSpectrumMatch, WithoutALibraryTheLoaderIsOffered) {
  Workspace ws;
  TestHost host;
  int calls = 0;
  auto loader = [&](Host&) {
    ++calls;
    return false;
  };
  EXPECT_FALSE(LibraryForSingleSpectrum(ws.Library, host, loader));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(host.Messages,
            (std::vector<std::string>{"You must first open a reference spectrum file"}));
  EXPECT_TRUE(host.Dialogs.empty());
}

TEST(SingleSpectrumMatch, ExportReplacesTheSeparatorInNames) {
  TempDir dir;
  for (char dec : {'.', ','}) {
    Workspace ws;
    ws.User.Format.DecimalSeparator = dec;
    ws.Single.SingleSpecCorrResult = {{"PE, blue", "pe;x", 0.81234f}, {"", "", -1.f}};
    const std::string spectrum = dir / "q.csv";
    EXPECT_EQ(SingleSpecExportName(spectrum), spectrum + "_Correlations.csv");
    TestHost host;
    host.SaveAnswers.push_back(dir / "out");
    auto written = SingleSpecExportClick(ws.User.Format, ws.Single, host, spectrum);
    ASSERT_EQ(written, dir / "out.csv");
    EXPECT_EQ(host.Dialogs.back().Title, "Save the output of the single spectrum correlation");
    EXPECT_EQ(host.Dialogs.back().FileName, spectrum + "_Correlations.csv");
    const std::string expect =
        dec == '.'
            ? "Spectrum file name: " + spectrum + "\r\n\r\npe;x,PE_ blue,0.8123\r\n,,-1.0000\r\n"
            : "Spectrum file name: " + spectrum + "\r\n\r\npe_x;PE, blue;0.8123\r\n;;-1.0000\r\n";
    EXPECT_EQ(ReadBytes(*written), expect);
    EXPECT_EQ(ws.Single.SingleSpecCorrResult[0].Heading, dec == '.' ? "PE_ blue" : "PE, blue");
  }
}

TEST(SingleSpectrumMatch, ExportWritesFormulaNamesAsText) {
  Workspace ws;
  ws.Single.SingleSpecCorrResult = {{"@PE", "=pe", 0.5f}, {"-PP", "+pp", 0.25f}};
  EXPECT_EQ(SingleSpecExportText(ws.User.Format, ws.Single, "q.csv"),
            "Spectrum file name: q.csv\r\n\r\n'=pe,'@PE,0.5000\r\n'+pp,'-PP,0.2500\r\n");
}

}  // namespace
}  // namespace pelora
