// Feret diameters by rotating calipers against shapes whose widths are known by hand, and
// against the brute force over every direction a caliper can rest on.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/Errors.h"
#include "core/ReportSettings.h"
#include "reports/Feret.h"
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

TEST(Feret, AFibreReachesTheRatio) {
  const std::vector<std::tuple<double, double, double, bool>> cases = {
      {2, 6, 3, true},     {2, 5.999, 3, false}, {2, 6.001, 3, true},
      {2, 6, 3.01, false}, {1, 1, 1, true},      {1, 1.9, 2, false},
  };
  for (const auto& [min, max, ratio, fibre] : cases)
    EXPECT_EQ(IsFibre(min, max, ratio), fibre) << min << " " << max << " " << ratio;
  // A row of 1 x 3 pixels is a fibre at ratio 3 (sqrt(10) / 1), a row of 1 x 2 is not.
  EXPECT_TRUE(
      IsFibre(PixelFeret(Row(3).x, Row(3).y, 1).Min, PixelFeret(Row(3).x, Row(3).y, 1).Max, 3));
  EXPECT_FALSE(
      IsFibre(PixelFeret(Row(2).x, Row(2).y, 1).Min, PixelFeret(Row(2).x, Row(2).y, 1).Max, 3));
}

}  // namespace
}  // namespace pelora
