// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/InstrumentImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Paths.h"
#include "import/ConversionFiles.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(TileGrid, CoversTheImageRowByRowWithPartTilesAtTheFarEdges) {
  struct Case {
    int width, height, edge;
    std::size_t tiles;
    int lastM, lastN;
  } cases[] = {
      {16, 16, 16, 1, 0, 0}, {17, 16, 16, 2, 1, 0}, {40, 20, 16, 6, 2, 1}, {1, 129, 64, 3, 0, 2}};
  for (const auto& c : cases) {
    const auto grid = TileGrid("d/img", c.width, c.height, c.edge);
    ASSERT_EQ(grid.size(), c.tiles) << c.width << " x " << c.height;
    for (std::size_t t = 0; t < grid.size(); ++t) {
      const int cols = (c.width + c.edge - 1) / c.edge;
      EXPECT_EQ(grid[t].mTile, static_cast<int>(t) % cols);
      EXPECT_EQ(grid[t].nTile, static_cast<int>(t) / cols);
      EXPECT_EQ(grid[t].iZero, grid[t].mTile * c.edge);
      EXPECT_EQ(grid[t].jZero, grid[t].nTile * c.edge);
    }
    EXPECT_EQ(grid.back().mTile, c.lastM);
    EXPECT_EQ(grid.back().nTile, c.lastN);
  }
  EXPECT_EQ(TileGrid("d/img", 40, 20, 16)[5].FPAfileName, "d/img_xy_0002_0001.spe");
}

// Three tiles of 16 across an image of 40 x 10 pixels; the reader gives tile t the value t + 1
// and finds no pixel in the tiles listed in `empty`.
struct WriterCase : ::testing::Test {
  TempDir dir;
  Workspace ws;
  TestHost host;
  std::vector<std::size_t> empty;
  InstrumentImage image;
  void SetUp() override {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.SpecFPArawMode = ws.Mosaic.SpecFPAConvMode = "A";
    ws.Mosaic.FPAresolution = 5.5f;
    image.MosaicName = "img";
    image.MachineType = "PerkinElmer";
    image.WaveNo = {1000, 1010};
    image.Tiles = TileGrid(dir / "img", 40, 10, 16);
    image.ImageI = 40;
    image.ImageJ = 10;
    image.ReadTile = [this](std::size_t t, SpectralCube& cube) {
      if (std::find(empty.begin(), empty.end(), t) != empty.end()) return false;
      std::fill(cube.Data(), cube.Data() + cube.Size(), static_cast<float>(t + 1));
      return true;
    };
  }
  bool Write() {
    ConversionFiles out(dir.Path());
    return WriteInstrumentImage(ws, host, image, out);
  }
};

TEST_F(WriterCase, WritesEveryTileThatHoldsPixelsAndRecordsTheMeasuredImage) {
  empty = {1};
  ASSERT_TRUE(Write());
  ASSERT_EQ(ws.Mosaic.FPAtiles.size(), 2u);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].mTile, 2);
  EXPECT_EQ(ws.Mosaic.nFPAtile, 1u);
  EXPECT_FALSE(FileExists(image.Tiles[1].FPAfileName));
  EXPECT_FALSE(FileExists(ChangeExtension(image.Tiles[1].FPAfileName, "wno")));
  for (std::size_t t : {0u, 2u}) {
    const std::string spe = ReadBytes(image.Tiles[t].FPAfileName);
    ASSERT_EQ(spe.size(), 2u * 16 * 16 * sizeof(float));
    float v = 0;
    std::memcpy(&v, spe.data() + spe.size() - sizeof(float), sizeof(float));
    EXPECT_EQ(v, static_cast<float>(t + 1));
    EXPECT_EQ(ReadBytes(ChangeExtension(image.Tiles[t].FPAfileName, "wno")).size(),
              2u * sizeof(float));
  }
  EXPECT_TRUE(FileExists(dir / kMachineDataFileName));
  EXPECT_EQ(ws.Mosaic.Measured.ImageI, 40);
  EXPECT_EQ(ws.Mosaic.Measured.ImageJ, 10);
  EXPECT_EQ(ws.Mosaic.MachineType, "PerkinElmer");
  EXPECT_EQ(ws.Mosaic.MosaicBands, 2);
  EXPECT_EQ(ws.Mosaic.WaveNo, image.WaveNo);
  EXPECT_EQ(ws.Mosaic.mTileMax, 2);
}

TEST_F(WriterCase, AbortBetweenTwoTilesLeavesTheFolderAsItWas) {
  host.OnProcessEvents = [&](int call) {
    if (call == 2) ws.Process.AbortProcess = true;
  };
  EXPECT_FALSE(Write());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace pelora
