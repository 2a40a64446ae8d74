// SPDX-License-Identifier: GPL-3.0-or-later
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
