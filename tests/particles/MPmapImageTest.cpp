#include "particles/MPmapImage.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

TEST(RenderMPmap, GroupColoursSecondCoordinateUpwardsAndLegend) {
  Workspace ws;
  SetFPAsize(ws, 16);
  ws.MosaicMaxM = ws.MosaicMaxN = 16;
  RefSpecType ref;
  ref.Heading = "PE film";
  ws.RefSpec = {ref};
  ws.RefSpecLoaded = true;
  ws.RefSpecGroup.resize(1);
  ws.RefSpecGroup[0].Group = "PE";
  ws.RefSpecGroup[0].c = {200, 10, 20};
  const std::vector<MapCell> cells = {{0, 0, 0}, {3, 0, 1}, {3, 15, 0}};
  const RgbImage map = RenderMPmap(ws, cells, false);
  const int s = 8;  // blocks of at most 8 image pixels
  ASSERT_EQ(map.Width, 16 * s);
  ASSERT_EQ(map.Height, 16 * s);
  EXPECT_EQ(map.Get(3 * s, 15 * s), (Rgb{200, 10, 20}));  // y = 0 is the bottom row
  EXPECT_EQ(map.Get(3 * s, 0), (Rgb{255, 255, 255}));
  const RgbImage withLegend = RenderMPmap(ws, cells);
  EXPECT_GT(withLegend.Width, map.Width);
  // The legend's swatch carries the group colour.
  EXPECT_EQ(withLegend.Get(map.Width + 12 + 8, 12 + 8), (Rgb{200, 10, 20}));
}

TEST(DrawText, LettersInCapitals) {
  RgbImage a(40, 10, Rgb{255, 255, 255}), b(40, 10, Rgb{255, 255, 255});
  DrawText(a, 0, 0, "pe", 1, Rgb{0, 0, 0});
  DrawText(b, 0, 0, "PE", 1, Rgb{0, 0, 0});
  EXPECT_EQ(a.Pixels, b.Pixels);
  EXPECT_EQ(a.Get(0, 0), (Rgb{0, 0, 0}));  // the top left of P
}

}  // namespace
}  // namespace pelora
