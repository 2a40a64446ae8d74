#include "import/DemoSample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/BinaryIO.h"
#include "core/TextFile.h"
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
  EXPECT_EQ(ReadTextLines(s.LibraryFile).size(), 15u + 1701u);
}

}  // namespace
}  // namespace pelora
