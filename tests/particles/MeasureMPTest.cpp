// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MeasureMP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "particles/MaxFitMap.h"

namespace pelora {
namespace {

aMPtype Particle(const std::vector<std::pair<int, int>>& pixels) {
  aMPtype mp;
  for (auto [x, y] : pixels) {
    mp.x.push_back(x);
    mp.y.push_back(y);
  }
  return mp;
}

Workspace MeasureWorkspace() {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.Library.ThicknessFractionOfMinorAxis = 0.6f;
  RefSpecType ref;
  ref.Density = 1.5f;
  ws.Library.RefSpec = {ref};
  return ws;
}

TEST(MeasureParticle, PrintedExamples) {
  struct Case {
    std::vector<std::pair<int, int>> pixels;
    double major, minor, feret;
  };
  std::vector<std::pair<int, int>> row;
  for (int x = 0; x < 10; ++x) row.emplace_back(x, 3);
  const std::vector<Case> cases = {
      {{{4, 4}}, 4 / std::numbers::pi, 1.0, 1.0},          // one pixel: swapped
      {{{4, 4}, {5, 4}}, 2.0, 4 / std::numbers::pi, 1.0},  // two adjacent pixels
      {row, 10.0, 10 / (std::numbers::pi * 10 / 4), 1.0},  // a straight row of ten
  };
  const Workspace ws = MeasureWorkspace();
  for (const Case& c : cases) {
    aMPtype mp = Particle(c.pixels);
    MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, mp);
    EXPECT_NEAR(mp.MajorDim, c.major, 1e-5);
    EXPECT_NEAR(mp.MinorDim, c.minor, 1e-5);
    EXPECT_NEAR(mp.FeretMin, c.feret, 1e-5);
  }
}

TEST(MeasureParticle, CentreRoundsHalfToEven) {
  const Workspace ws = MeasureWorkspace();
  aMPtype a = Particle({{2, 4}, {3, 5}});  // 2.5 -> 2, 4.5 -> 4
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, a);
  EXPECT_EQ(a.xMean, 2u);
  EXPECT_EQ(a.yMean, 4u);
  aMPtype b = Particle({{3, 0}, {4, 0}, {4, 0}});  // 3.67 -> 4
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, b);
  EXPECT_EQ(b.xMean, 4u);
}

TEST(MeasureParticle, ChordCountFollowsPixelCount) {
  EXPECT_EQ(ChordCount(24), 1);
  EXPECT_EQ(ChordCount(25), 2);
  EXPECT_EQ(ChordCount(99), 2);
  EXPECT_EQ(ChordCount(100), 3);
  EXPECT_EQ(ChordCount(249), 3);
  EXPECT_EQ(ChordCount(250), 4);
  // A 5 x 5 square (25 pixels) uses its diagonal alone; with one more pixel the mean of two.
  const Workspace ws = MeasureWorkspace();
  std::vector<std::pair<int, int>> sq;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) sq.emplace_back(x, y);
  aMPtype a = Particle(sq);
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, a);
  EXPECT_NEAR(a.MajorDim, std::sqrt(32.0) + 1, 1e-5);
  sq.emplace_back(5, 2);
  aMPtype b = Particle(sq);
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, b);
  // Longest chords now: (0,0)-(4,4) and (0,4)-(4,0) at √32 ... and (0,0)-(5,2) at √29: two of
  // length √32.
  EXPECT_NEAR(b.MajorDim, std::sqrt(32.0) + 1, 1e-5);
  const ChordSlots s = LongestChords(b.x, b.y);
  EXPECT_FLOAT_EQ(s[0].Length, static_cast<float>(std::sqrt(32.0)));
  EXPECT_FLOAT_EQ(s[1].Length, static_cast<float>(std::sqrt(32.0)));
}

TEST(LongestChords, EqualChordsKeepTheOrderFound) {
  // (0,0)-(2,0) is found before (0,1)-(2,1); both have length 2.
  const std::vector<std::int32_t> x = {0, 0, 2, 2}, y = {0, 1, 0, 1};
  const ChordSlots s = LongestChordsAllPairs(x, y);
  EXPECT_FLOAT_EQ(s[0].Length, static_cast<float>(std::sqrt(5.0)));  // (0,0)-(2,1)
  EXPECT_EQ(s[0].x1, 0);
  EXPECT_EQ(s[0].y1, 0);
  EXPECT_FLOAT_EQ(s[1].Length, static_cast<float>(std::sqrt(5.0)));  // (0,1)-(2,0)
  EXPECT_EQ(s[1].y1, 1);
  EXPECT_FLOAT_EQ(s[2].Length, 2.f);
  EXPECT_EQ(s[2].y1, 0);  // (0,0)-(2,0) first
  EXPECT_EQ(s[3].y1, 1);
}

TEST(LongestChords, SameAsEveryPairOnRandomShapes) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<std::int32_t> x, y;
    const int n = 65 + static_cast<int>(rng() % 400);
    const int w = 3 + static_cast<int>(rng() % 40), h = 3 + static_cast<int>(rng() % 40);
    for (int k = 0; k < n; ++k) {
      x.push_back(static_cast<std::int32_t>(rng() % w));
      y.push_back(static_cast<std::int32_t>(rng() % h));
    }
    if (trial % 3 == 0)  // a straight line, the hull's degenerate case
      for (int k = 0; k < n; ++k) y[static_cast<std::size_t>(k)] = 5;
    const ChordSlots fast = LongestChords(x, y), plain = LongestChordsAllPairs(x, y);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(fast[s].Length, plain[s].Length) << trial;
      EXPECT_EQ(fast[s].x1, plain[s].x1) << trial;
      EXPECT_EQ(fast[s].y1, plain[s].y1) << trial;
      EXPECT_EQ(fast[s].x2, plain[s].x2) << trial;
      EXPECT_EQ(fast[s].y2, plain[s].y2) << trial;
    }
  }
}

TEST(MeasureParticle, VolumeAndMassOfAnEllipsoid) {
  // A row of 10 gives MajorDim 10; the minor dimension follows from the area.
  Workspace ws = MeasureWorkspace();
  std::vector<std::pair<int, int>> row;
  for (int x = 0; x < 10; ++x) row.emplace_back(x, 0);
  aMPtype mp = Particle(row);
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, mp);
  const double minor = mp.MinorDim;
  const double v = (10 * 5.5 / 2) * 4.18879020478639 * (minor * 5.5 / 2) * (minor * 0.6 * 5.5 / 2);
  EXPECT_NEAR(mp.Volume, v, v * 1e-6);
  EXPECT_NEAR(mp.Mass, v * 1.5, v * 1e-5);
  // The printed figure for MajorDim 10 and MinorDim 4.
  EXPECT_NEAR(27.5 * 4.18879020478639 * 11 * 6.6, 8362.9, 0.05);
}

TEST(MeasureParticle, MaxScoreSkipsPixelsWithoutEntry) {
  Workspace ws = MeasureWorkspace();
  ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 8;
  ws.Particles.MaxFitIndex.Resize(8, 8, -1);
  MFshortType& a = AddMaxFitEntry(ws.Particles, 1, 1);
  a.P = {0.6f};
  a.RefIndex = {0};
  AddMaxFitEntry(ws.Particles, 1, 2);  // included by hand: no score
  MFshortType& c = AddMaxFitEntry(ws.Particles, 1, 3);
  c.P = {0.8f, 0.7f};
  c.RefIndex = {0, 0};
  aMPtype mp = Particle({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
  MeasureParticle(ws.Mosaic, ws.Library, ws.Particles, mp);
  EXPECT_FLOAT_EQ(mp.maxP, 0.8f);
  EXPECT_EQ(mp.maxX, 1u);
  EXPECT_EQ(mp.maxY, 3u);
}

}  // namespace
}  // namespace pelora
