// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/FieldLimit.h"

#include <gtest/gtest.h>

#include "particles/FieldMask.h"

namespace pelora {
namespace {

TEST(FieldLimit, TwoDoubleClicksFillTheCornerTable) {
  FieldCornerTable t;
  int step = FieldCornerDoubleClick(t, 1, 10, 80, 5.5f, '.');
  EXPECT_EQ(step, 2);
  step = FieldCornerDoubleClick(t, step, 50, 20, 5.5f, '.');
  EXPECT_EQ(step, 1);
  EXPECT_EQ(t, (FieldCornerTable{{{"55", "110"}, {"275", "110"}, {"55", "440"}, {"275", "440"}}}));

  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 128;
  ApplyFieldLimit(ws.User.Format, ws.Mosaic, ws.Particles, t, true);
  EXPECT_TRUE(ws.Particles.FieldLimited);
  EXPECT_EQ(ws.Particles.FieldCornerX, (std::array<float, 4>{10, 50, 10, 50}));
  EXPECT_EQ(ws.Particles.FieldCornerY, (std::array<float, 4>{20, 20, 80, 80}));
  BuildFieldMask(ws.Mosaic, ws.Particles);
  EXPECT_TRUE(ws.Particles.FieldMask(10, 20));
  EXPECT_TRUE(ws.Particles.FieldMask(50, 80));
  EXPECT_FALSE(ws.Particles.FieldMask(51, 50));

  ApplyFieldLimit(ws.User.Format, ws.Mosaic, ws.Particles, t, false);
  EXPECT_FALSE(ws.Particles.FieldLimited);
  EXPECT_TRUE(ws.Particles.FieldMask.Empty());
}

TEST(FieldLimit, ACellThatIsNoNumberChangesNoCorner) {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.User.Format.DecimalSeparator = ',';
  FieldCornerTable t{{{"5,5", "11"}, {"27,5", "11"}, {"5,5", "abc"}, {"27,5", "44"}}};
  EXPECT_THROW(ApplyFieldLimit(ws.User.Format, ws.Mosaic, ws.Particles, t, true), ConvertError);
  EXPECT_FALSE(ws.Particles.FieldLimited);
  EXPECT_EQ(ws.Particles.FieldCornerX, (std::array<float, 4>{}));
  t[2][1] = "44";
  ApplyFieldLimit(ws.User.Format, ws.Mosaic, ws.Particles, t, true);
  EXPECT_FLOAT_EQ(ws.Particles.FieldCornerX[1], 5.f);
}

}  // namespace
}  // namespace pelora
