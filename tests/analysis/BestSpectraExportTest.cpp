// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/BestSpectraExport.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

Map2D<float> Overview(int nx, int ny, const std::vector<std::tuple<int, int, float>>& cells) {
  Map2D<float> m(nx, ny, 0.f);
  for (auto [i, j, v] : cells) m.At(i, j) = v;
  return m;
}

std::vector<std::vector<std::pair<int, int>>> Areas(const Map2D<float>& m, double t) {
  std::vector<std::vector<std::pair<int, int>>> out;
  for (const auto& a : AbsorbingAreas(m, t)) {
    out.emplace_back();
    for (auto p : a) out.back().emplace_back(p.i, p.j);
  }
  return out;
}

TEST(BestSpectraExport, AreasAreEightConnectedAndAboveTheThreshold) {
  using A = std::vector<std::vector<std::pair<int, int>>>;
  struct Case {
    const char* what;
    Map2D<float> map;
    A areas;
  } cases[] = {
      {"corner contact joins", Overview(6, 6, {{1, 1, 1}, {2, 2, 1}, {3, 1, 1}}),
       A{{{1, 1}, {2, 2}, {3, 1}}}},
      {"the threshold itself is not above", Overview(6, 6, {{0, 0, 0.02f}, {4, 4, 0.0201f}}),
       A{{{4, 4}}}},
      {"scan order i outer, fill order from the seed",
       Overview(6, 6, {{0, 5, 1}, {1, 4, 1}, {1, 5, 1}, {4, 0, 1}}),
       A{{{0, 5}, {1, 4}, {1, 5}}, {{4, 0}}}},
      {"a gap of one pixel separates", Overview(6, 6, {{0, 0, 1}, {0, 2, 1}}),
       A{{{0, 0}}, {{0, 2}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Areas(c.map, 0.02), c.areas) << c.what;
}

// One 128 tile in memory at the map's origin, its noise record and overview.
Workspace NoiseMosaic() {
  Workspace ws;
  SetFPAsize(ws.Mosaic, 128);
  ws.Tile.CubeSPE.Resize(128, 3);
  ws.Mosaic.WaveNo = {1000.f, 1002.5f, 1005.f};
  ws.Mosaic.nWaveNo = 3;
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 128; ++i)
      for (int j = 0; j < 128; ++j) ws.Tile.CubeSPE.At(b, i, j) = 1000.f * i + j + 0.25f * b;
  TileType t;
  t.FPAfileName = "/nowhere/a.spe";
  ws.Mosaic.FPAtiles = {t};
  ws.Mosaic.nFPAtile = 0;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 128;
  ws.Mosaic.OverviewMap = Overview(
      128, 128, {{2, 2, 0.5f}, {2, 3, 0.5f}, {3, 4, 0.5f}, {10, 10, 0.03f}, {20, 20, 0.02f}});
  ws.Tile.NoiseData.planes.assign(6 * NoiseRecord::kPlane, 0.f);
  for (int i = 0; i < 128; ++i)
    for (int j = 0; j < 128; ++j) ws.Tile.NoiseData.At(1, i, j) = 1.f;
  ws.Tile.NoiseData.At(4, 2, 2) = 2.f;
  ws.Tile.NoiseData.At(4, 2, 3) = 5.f;  // ties with (3, 4): the earlier one wins
  ws.Tile.NoiseData.At(4, 3, 4) = 5.f;
  ws.Tile.NoiseData.At(1, 10, 10) = 0.f;  // no noise: ratio 0, never a division by 0
  ws.Tile.NoiseData.At(4, 10, 10) = 7.f;
  ws.Tile.NoiseAvailable = true;
  return ws;
}

TEST(BestSpectraExport, OneLinePerAreaWithItsBestPixel) {
  Workspace ws = NoiseMosaic();
  ws.User.Format.DecimalSeparator = ',';
  TestHost host;
  const auto lines = SplitLines(BestSpectraText(ws.User, ws.Mosaic, ws.Tile, host, 0.02));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "i-pixel\tj-pixel\tPixel count\tSN-ratio\tWavenumber:\t1000,00\t1002,50\t1005,00");
  auto spectrum = [](int i, int j) {
    std::string s;
    for (int b = 0; b < 3; ++b) s += "\t" + FormatScientific23(1000.f * i + j + 0.25f * b);
    return s;
  };
  EXPECT_EQ(lines[1], "2\t3\t3\t5,00\tRaw spectrum" + spectrum(2, 3));
  EXPECT_EQ(lines[2], "10\t10\t1\t0,00\tRaw spectrum" + spectrum(10, 10));
  EXPECT_TRUE(host.Messages.empty());
}

TEST(BestSpectraExport, TheButtonAsksBeforeOverwritingAndNeedsTheNoise) {
  test::TempDir dir;
  const std::string out = dir / "best.txt";
  test::WriteBytes(out, "old");
  Workspace ws = NoiseMosaic();
  TestHost host;
  host.SaveAnswers = {std::nullopt, out, out};
  host.ConfirmAnswers = {false, true};
  EXPECT_FALSE(ChooseAndWriteBestSpectra(ws.User, ws.Mosaic, ws.Tile, ws.Project, host,
                                         0.02));  // cancelled dialog
  EXPECT_FALSE(ChooseAndWriteBestSpectra(ws.User, ws.Mosaic, ws.Tile, ws.Project, host,
                                         0.02));  // "Overwrite existing file?" Cancel
  EXPECT_EQ(test::ReadBytes(out), "old");
  ASSERT_EQ(host.Dialogs.size(), 2u);
  EXPECT_EQ(host.Dialogs[0].Filter, "Best fit spectra (*.txt)|*.TXT");
  EXPECT_EQ(host.Dialogs[0].DefaultExt, ".txt");
  EXPECT_EQ(host.Questions, (std::vector<std::string>{"Overwrite existing file?"}));
  EXPECT_EQ(ChooseAndWriteBestSpectra(ws.User, ws.Mosaic, ws.Tile, ws.Project, host, 0.02), out);
  EXPECT_EQ(SplitLines(test::ReadBytes(out)).size(), 3u);
  EXPECT_FALSE(host.Busy);

  ws.Tile.NoiseAvailable = false;
  EXPECT_THROW(BestSpectraText(ws.User, ws.Mosaic, ws.Tile, host, 0.02), RangeError);
}

}  // namespace
}  // namespace pelora
