// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Feret.h"

#include <algorithm>
#include <cmath>

namespace pelora {

namespace {

// Twice the signed area of the triangle o, a, b: > 0 when b lies left of o -> a.
std::int64_t Cross(const GridPoint& o, const GridPoint& a, const GridPoint& b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

std::int64_t DistanceSq(const GridPoint& a, const GridPoint& b) {
  return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

// Products of two squared lengths need 128 bits, products of those 256: the ties of the
// shape rule are decided in whole numbers this wide rather than in rounded doubles.
__extension__ using U128 = unsigned __int128;

struct U256 {
  U128 Hi = 0, Lo = 0;
};

U256 Mul(U128 a, U128 b) {
  const U128 mask = ~std::uint64_t{0};
  const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const U128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  U256 r;
  r.Lo = (middle << 64) | (p00 & mask);
  r.Hi = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  return r;
}

bool Less(const U256& a, const U256& b) {
  return a.Hi != b.Hi ? a.Hi < b.Hi : a.Lo < b.Lo;
}

// a := a × 2^bits; false when that does not fit in 256 bits.
bool ShiftLeft(U256& a, int bits) {
  for (; bits > 0; --bits) {
    if (a.Hi >> 127) return false;
    a.Hi = (a.Hi << 1) | (a.Lo >> 127);
    a.Lo <<= 1;
  }
  return true;
}

U128 Square(std::int64_t v) {
  const U128 m = static_cast<U128>(v < 0 ? -static_cast<U128>(v) : static_cast<U128>(v));
  return m * m;
}

}  // namespace

std::vector<GridPoint> PixelHull(const std::vector<std::int32_t>& x,
                                 const std::vector<std::int32_t>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<GridPoint> pts;
  pts.reserve(4 * n);
  for (std::size_t k = 0; k < n; ++k)
    for (int dx = 0; dx <= 1; ++dx)
      for (int dy = 0; dy <= 1; ++dy)
        pts.push_back({x[k] + std::int64_t{dx}, y[k] + std::int64_t{dy}});
  // Andrew's monotone chain, sorted by y then x so that the hull starts at the lowest corner.
  std::sort(pts.begin(), pts.end(), [](const GridPoint& a, const GridPoint& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
  });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<GridPoint> hull(2 * pts.size());
  std::size_t k = 0;
  for (const GridPoint& p : pts) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);  // the last point is the first again
  return hull;
}

FeretDiameters HullFeret(const std::vector<GridPoint>& hull) {
  FeretDiameters f;
  const std::size_t n = hull.size();
  if (n < 2) return f;
  if (n == 2) {
    f.MaxSq = DistanceSq(hull[0], hull[1]);
    f.Max = std::sqrt(static_cast<double>(f.MaxSq));
    return f;
  }
  // For each edge the calipers' other jaw rests on the corner farthest from it; that corner
  // only moves forward as the edges turn, so one turn visits every antipodal pair. The
  // widest pair is the diameter; the narrowest edge-to-corner height is the smallest width.
  // Heights are compared as cross² / edge², in whole numbers, so that the narrowest edge is
  // the one that truly is.
  std::size_t j = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint& a = hull[i];
    const GridPoint& b = hull[(i + 1) % n];
    while (Cross(a, b, hull[(j + 1) % n]) > Cross(a, b, hull[j])) j = (j + 1) % n;
    const std::int64_t cross = Cross(a, b, hull[j]), edgeSq = DistanceSq(a, b);
    if (f.WidthEdgeSq == 0 || Less(Mul(Square(cross), static_cast<U128>(f.WidthEdgeSq)),
                                   Mul(Square(f.WidthCross), static_cast<U128>(edgeSq)))) {
      f.WidthCross = cross;
      f.WidthEdgeSq = edgeSq;
    }
    f.MaxSq = std::max({f.MaxSq, DistanceSq(a, hull[j]), DistanceSq(b, hull[j])});
  }
  f.Max = std::sqrt(static_cast<double>(f.MaxSq));
  f.Min = static_cast<double>(f.WidthCross) / std::sqrt(static_cast<double>(f.WidthEdgeSq));
  return f;
}

double FeretAspect(const FeretDiameters& f) {
  if (f.WidthCross <= 0 || f.WidthEdgeSq <= 0) return 0;
  // One rounding of the exact product's root: a whole ratio stays whole.
  const long double product =
      static_cast<long double>(static_cast<U128>(f.MaxSq) * static_cast<U128>(f.WidthEdgeSq));
  return static_cast<double>(std::sqrt(product) / static_cast<long double>(f.WidthCross));
}

bool FeretAtLeast(const FeretDiameters& f, double ratio) {
  if (f.WidthCross <= 0 || f.WidthEdgeSq <= 0 || !std::isfinite(ratio)) return false;
  if (ratio <= 0) return true;
  // ratio = mantissa × 2^exponent exactly, the mantissa a whole number of 53 bits at most;
  // Max ≥ ratio × Min  ⇔  MaxSq × WidthEdgeSq ≥ mantissa² × WidthCross² × 4^exponent.
  int exponent = 0;
  const double fraction = std::frexp(ratio, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  U256 left = Mul(static_cast<U128>(f.MaxSq), static_cast<U128>(f.WidthEdgeSq));
  U256 right = Mul(static_cast<U128>(mantissa) * mantissa, Square(f.WidthCross));
  if (exponent < 0 && !ShiftLeft(left, -2 * exponent)) return true;
  if (exponent > 0 && !ShiftLeft(right, 2 * exponent)) return false;
  return !Less(left, right);
}

FeretDiameters PixelFeret(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                          double side) {
  FeretDiameters f = HullFeret(PixelHull(x, y));
  f.Min *= side;
  f.Max *= side;
  return f;
}

}  // namespace pelora
