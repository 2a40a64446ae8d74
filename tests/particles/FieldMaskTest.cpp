// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/FieldMask.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

Workspace MaskWorkspace(int size) {
  Workspace ws;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = size;
  return ws;
}

int CountInside(const Workspace& ws) {
  int n = 0;
  for (int i = 0; i < ws.Mosaic.MosaicMaxM; ++i)
    for (int j = 0; j < ws.Mosaic.MosaicMaxN; ++j) n += ws.Particles.FieldMask(i, j);
  return n;
}

TEST(BuildFieldMask, UnlimitedFieldIsTheWholeMap) {
  Workspace ws = MaskWorkspace(32);
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_EQ(CountInside(ws), 32 * 32);
}

TEST(BuildFieldMask, RectangleFromTwoDoubleClicks) {
  // Corners as the dialog leaves them after clicks at (10, 80) and (50, 20).
  Workspace ws = MaskWorkspace(128);
  ws.Particles.FieldLimited = true;
  ws.Particles.FieldCornerX = {10, 50, 10, 50};
  ws.Particles.FieldCornerY = {20, 20, 80, 80};
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_EQ(CountInside(ws), 41 * 61);
  EXPECT_TRUE(ws.Particles.FieldMask(10, 20));
  EXPECT_TRUE(ws.Particles.FieldMask(50, 80));
  EXPECT_FALSE(ws.Particles.FieldMask(9, 50));
  EXPECT_FALSE(ws.Particles.FieldMask(30, 81));
  // The other click order puts the lower corners above the upper ones: nothing is inside.
  ws.Particles.FieldCornerY = {80, 80, 20, 20};
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_EQ(CountInside(ws), 0);
}

TEST(BuildFieldMask, SlopedEdges) {
  Workspace ws = MaskWorkspace(64);
  ws.Particles.FieldLimited = true;
  // Lower edge rises from (0, 0) to (40, 20); left edge leans from (0, 0) to (10, 40).
  ws.Particles.FieldCornerX = {0, 40, 10, 50};
  ws.Particles.FieldCornerY = {0, 20, 40, 40};
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_TRUE(ws.Particles.FieldMask(20, 10));  // on the lower edge
  EXPECT_FALSE(ws.Particles.FieldMask(20, 9));  // below it
  EXPECT_TRUE(ws.Particles.FieldMask(5, 20));   // on the left edge
  EXPECT_FALSE(ws.Particles.FieldMask(4, 20));  // left of it
  EXPECT_TRUE(ws.Particles.FieldMask(30, 30));
}

TEST(BuildFieldMask, LowerEdgeWithEqualFirstCoordinatesIsVertical) {
  Workspace ws = MaskWorkspace(32);
  ws.Particles.FieldLimited = true;
  // Lower corners share x = 5: the edge is the line x = 5, the inside towards the upper corners.
  ws.Particles.FieldCornerX = {5, 5, 5, 20};
  ws.Particles.FieldCornerY = {2, 10, 25, 25};
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_FALSE(ws.Particles.FieldMask(4, 12));
  EXPECT_TRUE(ws.Particles.FieldMask(6, 12));
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j) {
      if (ws.Particles.FieldMask(i, j)) {
        EXPECT_GE(i, 5);
      }
    }
}

}  // namespace
}  // namespace pelora
