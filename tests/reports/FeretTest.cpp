// SPDX-License-Identifier: GPL-3.0-or-later
// Feret diameters by rotating calipers against shapes whose widths are known by hand, and
// against the brute force over every direction a caliper can rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/Errors.h"
#include "core/ReportSettings.h"
#include "reports/Feret.h"
#include "reports/ReportParticles.h"
#include "reports/SizeClasses.h"

namespace pelora {
namespace {

struct Pixels {
  std::vector<std::int32_t> x, y;
  void Add(int px, int py) {
    x.push_back(px);
    y.push_back(py);
  }
};

Pixels Row(int n) {
  Pixels p;
  for (int k = 0; k < n; ++k) p.Add(k, 0);
  return p;
}

Pixels Diagonal(int n) {
  Pixels p;
  for (int k = 0; k < n; ++k) p.Add(k, k);
  return p;
}

// The L of three pixels each way from the corner pixel.
Pixels LShape() {
  Pixels p;
  for (int k = 0; k < 3; ++k) p.Add(k, 0);
  for (int k = 1; k < 3; ++k) p.Add(0, k);
  return p;
}

Pixels Disc(int r) {
  Pixels p;
  for (int x = -r; x <= r; ++x)
    for (int y = -r; y <= r; ++y)
      if (x * x + y * y <= r * r) p.Add(x, y);
  return p;
}

Pixels Rotated90(const Pixels& s) {
  Pixels p;
  for (std::size_t k = 0; k < s.x.size(); ++k) p.Add(-s.y[k], s.x[k]);
  return p;
}

// The width across every edge direction of the hull and every corner-to-corner distance:
// the definition, without the calipers' bookkeeping.
FeretDiameters BruteForce(const std::vector<GridPoint>& hull) {
  FeretDiameters f{1e300, 0};
  const std::size_t n = hull.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint a = hull[i], b = hull[(i + 1) % n];
    const double len = std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    double far = 0;
    for (const GridPoint& p : hull) {
      far = std::max(far,
                     std::abs(double((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X))) / len);
      f.Max = std::max(f.Max, std::hypot(double(p.X - a.X), double(p.Y - a.Y)));
    }
    f.Min = std::min(f.Min, far);
  }
  return f;
}

TEST(Feret, HandComputedShapes) {
  const double s2 = std::sqrt(2.0);
  struct Case {
    const char* name;
    Pixels pixels;
    double side, min, max, tolerance;
  };
  const std::vector<Case> cases = {
      {"single pixel", Row(1), 1, 1, s2, 1e-12},
      {"single pixel of 5.5 um", Row(1), 5.5, 5.5, 5.5 * s2, 1e-12},
      {"row 1 x 10", Row(10), 1, 1, std::sqrt(101.0), 1e-12},
      {"L shape 3 + 3", LShape(), 1, 2 * s2, 3 * s2, 1e-12},
      {"diagonal of 10", Diagonal(10), 1, s2, 10 * s2, 1e-12},
      // A digital disc: both near its diameter of 21 pixels, the maximum the farthest corners.
      {"disc radius 10", Disc(10), 1, 21, 21, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FeretDiameters f = PixelFeret(c.pixels.x, c.pixels.y, c.side);
    EXPECT_NEAR(f.Min, c.min, c.tolerance);
    EXPECT_NEAR(f.Max, c.max, c.tolerance);
    const FeretDiameters r = PixelFeret(Rotated90(c.pixels).x, Rotated90(c.pixels).y, c.side);
    EXPECT_NEAR(r.Min, f.Min, 1e-9);
    EXPECT_NEAR(r.Max, f.Max, 1e-9);
  }
  const FeretDiameters disc = PixelFeret(Disc(10).x, Disc(10).y, 1);
  EXPECT_LE(disc.Max - disc.Min, 1.0);
}

TEST(Feret, CalipersEqualTheBruteForceOnRandomBlobs) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    Pixels p;
    std::uniform_int_distribution<int> coord(-20, 20), count(1, 40);
    for (int k = count(rng); k > 0; --k) p.Add(coord(rng), coord(rng));
    const std::vector<GridPoint> hull = PixelHull(p.x, p.y);
    // Counter-clockwise, strictly convex.
    for (std::size_t i = 0; i < hull.size(); ++i) {
      const GridPoint a = hull[i], b = hull[(i + 1) % hull.size()], c = hull[(i + 2) % hull.size()];
      ASSERT_GT((b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X), 0);
    }
    const FeretDiameters f = HullFeret(hull), b = BruteForce(hull);
    EXPECT_NEAR(f.Min, b.Min, 1e-9);
    EXPECT_NEAR(f.Max, b.Max, 1e-9);
  }
}

TEST(Feret, SizeClassesHoldTheirLowerEdge) {
  const std::vector<double> edges = DefaultSizeEdges();
  const std::vector<std::pair<double, const char*>> cases = {
      {0, "below"},         {9.999999, "below"}, {10, "10-20"},
      {19.999999, "10-20"}, {20, "20-50"},       {499.9, "200-500"},
      {500, "500-1000"},    {1000, "1000-5000"}, {4999.9999, "1000-5000"},
      {5000, "above"},      {1e9, "above"},
  };
  for (const auto& [feret, label] : cases) EXPECT_EQ(SizeClassOf(edges, feret), label) << feret;
  EXPECT_EQ(SizeClassLabels({2.5, 10}), (std::vector<std::string>{"below", "2.5-10", "above"}));
  EXPECT_EQ(SizeClassOf({2.5, 10}, 2.5), "2.5-10");
  for (const std::vector<double>& bad : std::vector<std::vector<double>>{
           {}, {0, 10}, {-1}, {10, 10}, {20, 10}, {10, NAN}, {10, INFINITY}})
    EXPECT_THROW(CheckSizeClassEdges(bad, "--size-edges"), RangeError);
  EXPECT_NO_THROW(CheckSizeClassEdges(edges, "--size-edges"));
}

Pixels Bar(int w, int h) {
  Pixels p;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) p.Add(x, y);
  return p;
}

// The shape written beside the aspect agrees with it, most of all where the aspect is the
// ratio itself: a diagonal of n pixels is n times as long as it is wide (√(2n²) over √2),
// and the bars of 15 x 8 and 63 x 16 pixels have diagonals of 17 and 65 pixels.
TEST(Feret, AFibreReachesTheRatioExactly) {
  struct Case {
    const char* name;
    Pixels pixels;
    double ratio;
    double aspect;  // exact; 0 when it is not a number a double holds
    bool fibre;
  };
  const double above12 = std::nextafter(12.0, 13.0);
  const std::vector<Case> cases = {
      {"diagonal 12", Diagonal(12), 12, 12, true},
      {"diagonal 13", Diagonal(13), 13, 13, true},
      {"diagonal 14", Diagonal(14), 14, 14, true},
      {"diagonal 12 just below", Diagonal(12), above12, 12, false},
      {"diagonal 3", Diagonal(3), 3, 3, true},
      {"diagonal 3 at 3.5", Diagonal(3), 3.5, 3, false},
      {"bar 15 x 8", Bar(15, 8), 2.125, 2.125, true},
      {"bar 8 x 15", Bar(8, 15), 2.125, 2.125, true},
      {"bar 15 x 8 just below", Bar(15, 8), std::nextafter(2.125, 3.0), 2.125, false},
      {"bar 63 x 16", Bar(63, 16), 4.0625, 4.0625, true},
      {"bar 16 x 63 just below", Rotated90(Bar(63, 16)), std::nextafter(4.0625, 5.0), 4.0625,
       false},
      // A row of 1 x 3 pixels is √10 long: a fibre at ratio 3; a row of 1 x 2 (√5) is not.
      {"row 3", Row(3), 3, 0, true},
      {"row 2", Row(2), 3, 0, false},
  };
  for (const Case& c : cases)
    for (const double side : {1.0, 25.0, 5.5}) {
      Workspace ws;
      ws.Mosaic.FPAresolution = static_cast<float>(side);
      aMPtype mp;
      mp.MP = true;
      mp.x = c.pixels.x;
      mp.y = c.pixels.y;
      ws.Particles.MPlist = {mp};
      ReportOptions options;
      options.FibreRatio = c.ratio;
      const std::vector<ReportParticle> p =
          ReportParticlesOf(ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, options);
      ASSERT_EQ(p.size(), 1u);
      if (c.aspect > 0) {
        EXPECT_EQ(p[0].Aspect, c.aspect) << c.name << " side " << side;
      }
      EXPECT_EQ(p[0].Fibre, c.fibre) << c.name << " side " << side << " aspect " << p[0].Aspect;
      EXPECT_EQ(ShapeName(p[0].Fibre), std::string(c.fibre ? "fibre" : "fragment")) << c.name;
    }
}

}  // namespace
}  // namespace pelora
