// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoSample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "demo/DemoScore.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;

DemoSampleOptions Small(std::uint32_t seed) {
  DemoSampleOptions o;
  o.TilesM = 2;
  o.TilesN = 1;
  o.FpaSize = 32;
  o.Bands = 220;
  o.Seed = seed;
  return o;
}

float Value(const std::string& tile, int fpa, int b, int i, int j) {
  const std::string bytes = ReadBytes(tile);
  float v;
  std::memcpy(&v, bytes.data() + (static_cast<std::size_t>(b) * fpa * fpa + i * fpa + j) * 4, 4);
  return v;
}

TEST(DemoSample, SameSeedSameBytesAndTileLayout) {
  TempDir a, b, c;
  const auto sa = WriteDemoSample(a / "s", Small(7));
  const auto sb = WriteDemoSample(b / "s", Small(7));
  const auto sc = WriteDemoSample(c / "s", Small(8));
  ASSERT_EQ(sa.TileFiles.size(), 2u);
  EXPECT_NE(sa.TileFiles[1].find("demo_xy_0001_0000.spe"), std::string::npos);
  EXPECT_EQ(FileSize(sa.TileFiles[0]), 220u * 32 * 32 * 4);
  EXPECT_EQ(ReadBytes(sa.TileFiles[1]), ReadBytes(sb.TileFiles[1]));
  EXPECT_NE(ReadBytes(sa.TileFiles[1]), ReadBytes(sc.TileFiles[1]));
  EXPECT_EQ(ReadBytes(sa.GroundTruthFile), ReadBytes(sb.GroundTruthFile));
  EXPECT_TRUE(FileExists(sa.MachineDataFile));
}

TEST(DemoSample, ParticlesAreSeparateAndCarryTheirMaterialsBands) {
  TempDir dir;
  const auto o = Small(3);
  const auto s = WriteDemoSample(dir / "s", o);
  ASSERT_GE(s.Particles.size(), 4u);
  std::set<std::pair<int, int>> taken;
  for (const auto& p : s.Particles) {
    ASSERT_FALSE(p.Pixels.empty());
    for (const auto& px : p.Pixels) {
      EXPECT_TRUE(taken.insert(px).second) << "pixel in two particles";
      EXPECT_LT(px.first, o.TilesM * o.FpaSize);
      EXPECT_LT(px.second, o.TilesN * o.FpaSize);
    }
  }
  // A particle pixel stands out from the filter at its material's strongest band.
  const auto materials = DemoMaterials();
  const auto& p = s.Particles.front();
  int material = 0;
  while (materials[material].first != p.Material) ++material;
  int strongest = 0;
  double best = 0;
  for (int b = 0; b < o.Bands; ++b) {
    const double nu = 750.0 + (3900.0 - 750.0) * b / (o.Bands - 1);
    if (DemoMaterialAbsorbance(material, nu) > best) {
      best = DemoMaterialAbsorbance(material, nu);
      strongest = b;
    }
  }
  const auto [x, y] = p.Pixels.front();
  const std::string& tile = s.TileFiles[x / o.FpaSize];
  const float inParticle = Value(tile, o.FpaSize, strongest, x % o.FpaSize, y);
  EXPECT_GT(inParticle, 0.3f);
  const auto lines = ReadTextLines(s.GroundTruthFile);
  EXPECT_EQ(lines.size(), s.Particles.size() + 1);
  EXPECT_EQ(ReadTextLines(s.LibraryFile).size(), 15u + static_cast<std::size_t>(o.Bands));
}

}  // namespace
}  // namespace pelora

namespace pelora {
namespace {

TEST(DemoScore, CountsFoundTruthAndFalseReportsByGroupAndOverlap) {
  TempDir dir;
  const auto s = WriteDemoSample(dir / "s", Small(5));
  const auto truth = ReadDemoGroundTruth(s.GroundTruthFile);
  ASSERT_EQ(truth.size(), s.Particles.size());
  EXPECT_EQ(truth[0].Pixels, s.Particles[0].Pixels);

  std::vector<DemoParticle> t(2);
  t[0].Group = "pe";
  t[0].Pixels = {{1, 1}, {1, 2}, {2, 1}};
  t[1].Group = "pet";
  t[1].Pixels = {{10, 10}, {10, 11}, {11, 10}, {11, 11}};
  std::vector<aMPtype> r(3);
  r[0].x = {1, 5};  // touches the pe particle
  r[0].y = {2, 5};
  r[1].x = {10};  // on the pet particle, but called pe
  r[1].y = {10};
  r[2].x = {30};  // on the bare filter
  r[2].y = {30};
  const auto score = ScoreDemoDetection(t, r, {"pe", "pe", "pp"}, 3);
  EXPECT_EQ(score.TruthCounted, 2);
  EXPECT_EQ(score.TruthFound, 1);
  EXPECT_EQ(score.Reported, 3);
  EXPECT_EQ(score.ReportedFalse, 2);
  EXPECT_EQ(ScoreDemoDetection(t, r, {"pe", "pe", "pp"}, 4).TruthCounted, 1);

  test::WriteBytes(dir / "bad.csv", "header\n1,PE,pe,MP,1,0,0,3-4\n");
  EXPECT_THROW(ReadDemoGroundTruth(dir / "bad.csv"), ConvertError);
}

}  // namespace
}  // namespace pelora
