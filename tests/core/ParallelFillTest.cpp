// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Map2D.h"
#include "core/Records.h"

namespace pelora {
namespace {

// A map large enough to be filled by the threads, of an odd size so that its last range
// is a part of one: every cell holds the fill, on the first fill and on a refill of the
// same extent (which keeps the buffer).
TEST(ParallelFill, LargeMapsHoldTheFillInEveryCell) {
  const int nx = 1531, ny = 1499;  // 9 MB of ints, the last 2 MB range cut short
  static_assert(sizeof(std::int32_t) * 1531 * 1499 >= kParallelFillFrom);
  Map2D<std::int32_t> map(nx, ny, -1);
  for (const std::int32_t fill : {-1, 7}) {
    if (fill != -1) map.Resize(nx, ny, fill);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(nx) * ny; ++k)
      wrong += map.Data()[k] != fill;
    EXPECT_EQ(wrong, 0u) << "fill " << fill;
  }
  // Records of 52 bytes do not divide a 2 MB range: no entry is torn between two.
  ProbabilityType p;
  p.meanProb = 0.5f;
  p.Slope[1][2] = 3.f;
  static_assert(sizeof(ProbabilityType) * 700 * 300 >= kParallelFillFrom);
  Map2D<ProbabilityType> probs(700, 300, p);
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < std::size_t{700} * 300; ++k)
    wrong += probs.Data()[k].meanProb != 0.5f || probs.Data()[k].Slope[1][2] != 3.f ||
             probs.Data()[k].rPearson[0][0] != 0.f;
  EXPECT_EQ(wrong, 0u);
  // Smaller again: the plain fill takes over and the extent is the new one.
  map.Resize(3, 2, 5);
  EXPECT_EQ(map.SizeX(), 3);
  EXPECT_EQ(map.At(2, 1), 5);
}

}  // namespace
}  // namespace pelora
