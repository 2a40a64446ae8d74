#include "reports/Feret.h"

#include <algorithm>
#include <cmath>

namespace pelora {

namespace {

// Twice the signed area of the triangle o, a, b: > 0 when b lies left of o -> a.
std::int64_t Cross(const GridPoint& o, const GridPoint& a, const GridPoint& b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

double Distance(const GridPoint& a, const GridPoint& b) {
  return std::hypot(static_cast<double>(a.X - b.X), static_cast<double>(a.Y - b.Y));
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
    f.Max = Distance(hull[0], hull[1]);
    return f;
  }
  // For each edge the calipers' other jaw rests on the corner farthest from it; that corner
  // only moves forward as the edges turn, so one turn visits every antipodal pair. The
  // widest pair is the diameter; the narrowest edge-to-corner height is the smallest width.
  f.Min = -1;
  std::size_t j = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint& a = hull[i];
    const GridPoint& b = hull[(i + 1) % n];
    while (Cross(a, b, hull[(j + 1) % n]) > Cross(a, b, hull[j])) j = (j + 1) % n;
    const double height = static_cast<double>(Cross(a, b, hull[j])) / Distance(a, b);
    if (f.Min < 0 || height < f.Min) f.Min = height;
    f.Max = std::max({f.Max, Distance(a, hull[j]), Distance(b, hull[j])});
  }
  return f;
}

FeretDiameters PixelFeret(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                          double side) {
  FeretDiameters f = HullFeret(PixelHull(x, y));
  f.Min *= side;
  f.Max *= side;
  return f;
}

}  // namespace pelora
