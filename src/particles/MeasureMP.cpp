// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MeasureMP.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "particles/MaxFitMap.h"

namespace pelora {

namespace {

float PairLength(std::int64_t dx, std::int64_t dy) {
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

void Offer(ChordSlots& slots, float d, std::int32_t xa, std::int32_t ya, std::int32_t xb,
           std::int32_t yb) {
  for (std::size_t s = 0; s < slots.size(); ++s) {
    if (slots[s].Length < d) {
      for (std::size_t m = slots.size() - 1; m > s; --m) slots[m] = slots[m - 1];
      slots[s] = Chord{d, xa, ya, xb, yb};
      return;
    }
  }
}

ChordSlots AllPairsOf(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                      const std::vector<std::size_t>& order) {
  ChordSlots slots{};
  for (std::size_t a = 0; a < order.size(); ++a)
    for (std::size_t b = a + 1; b < order.size(); ++b) {
      const std::size_t i = order[a], j = order[b];
      Offer(slots, PairLength(x[i] - x[j], y[i] - y[j]), x[i], y[i], x[j], y[j]);
    }
  return slots;
}

struct Point {
  std::int64_t x, y;
  bool operator<(const Point& o) const { return x < o.x || (x == o.x && y < o.y); }
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

std::int64_t Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull vertices (monotone chain); collinear points are left out.
std::vector<Point> Hull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  std::vector<Point> h(2 * pts.size());
  std::size_t k = 0;
  for (const Point& p : pts) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    const Point& p = pts[i];
    while (k >= t && Cross(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

ChordSlots LongestChordsAllPairs(const std::vector<std::int32_t>& x,
                                 const std::vector<std::int32_t>& y) {
  std::vector<std::size_t> order(std::min(x.size(), y.size()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  return AllPairsOf(x, y, order);
}

// The four slots are the first four pairs of a stable sort by length. A pixel can
// end a pair of length at least L only when its farthest pixel (a hull vertex) is at
// least L away. L is the eighth largest of those farthest distances: the eight pixels
// with the largest ones make at least four different pairs of length >= L, so every
// pair in the slots has both ends among the pixels whose farthest distance reaches L.
ChordSlots LongestChords(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n <= 64) return LongestChordsAllPairs(x, y);
  std::vector<Point> pts(n);
  for (std::size_t i = 0; i < n; ++i) pts[i] = {x[i], y[i]};
  const std::vector<Point> hull = Hull(pts);
  std::vector<float> farthest(n, 0.f);
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t best = 0;
    for (const Point& h : hull) {
      const std::int64_t dx = pts[i].x - h.x, dy = pts[i].y - h.y;
      best = std::max(best, dx * dx + dy * dy);
    }
    farthest[i] = static_cast<float>(std::sqrt(static_cast<double>(best)));
  }
  std::vector<float> sorted = farthest;
  std::nth_element(sorted.begin(), sorted.begin() + 7, sorted.end(), std::greater<float>());
  const float bound = sorted[7];
  if (!(bound > 0)) return LongestChordsAllPairs(x, y);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < n; ++i)
    if (farthest[i] >= bound) order.push_back(i);
  return AllPairsOf(x, y, order);
}

int ChordCount(std::int32_t nPixel) {
  if (nPixel < 25) return 1;
  if (nPixel < 100) return 2;
  if (nPixel < 250) return 3;
  return 4;
}

void MeasureParticle(const MosaicState& mosaic, const ReferenceLibrary& library,
                     const ParticleState& particles, aMPtype& mp) {
  const std::size_t n = std::min(mp.x.size(), mp.y.size());
  if (n == 0) return;
  double sx = 0, sy = 0;
  for (std::size_t p = 0; p < n; ++p) {
    sx += mp.x[p];
    sy += mp.y[p];
  }
  mp.xMean = static_cast<std::uint32_t>(std::nearbyint(sx / static_cast<double>(n)));
  mp.yMean = static_cast<std::uint32_t>(std::nearbyint(sy / static_cast<double>(n)));

  const ChordSlots slots = n >= 2 ? LongestChords(mp.x, mp.y) : ChordSlots{};
  const int k = ChordCount(static_cast<std::int32_t>(mp.x.size()) - 1);
  double sum = 0;
  for (int s = 0; s < k; ++s) sum += slots[static_cast<std::size_t>(s)].Length;
  mp.MajorDim = static_cast<float>(sum / k + 1);
  mp.MinorDim = static_cast<float>(static_cast<double>(n) / (std::numbers::pi * mp.MajorDim / 4));
  if (mp.MajorDim < mp.MinorDim) std::swap(mp.MajorDim, mp.MinorDim);

  const double res = mosaic.FPAresolution;
  mp.Volume = static_cast<float>(
      (mp.MajorDim * res / 2) * 4.18879020478639 * (mp.MinorDim * res / 2) *
      (mp.MinorDim * static_cast<double>(library.ThicknessFractionOfMinorAxis) * res / 2));
  const float density =
      mp.RefIndex < library.RefSpec.size() ? library.RefSpec[mp.RefIndex].Density : 0.f;
  mp.Mass = static_cast<float>(static_cast<double>(mp.Volume) * density);

  double feret = 0;
  for (int s = 0; s < k; ++s) {
    const Chord& c = slots[static_cast<std::size_t>(s)];
    double a, b, cc;
    if (c.x1 == c.x2) {
      a = 1;
      b = 0;
      cc = -static_cast<double>(c.x1);
    } else {
      a = -static_cast<double>(c.y1 - c.y2) / static_cast<double>(c.x1 - c.x2);
      b = 1;
      cc = -a * c.x1 - c.y1;
    }
    const double norm = std::sqrt(a * a + b * b);
    double lo = 0, hi = 0;
    for (std::size_t p = 0; p < n; ++p) {
      const double d = (a * mp.x[p] + b * mp.y[p] + cc) / norm;
      if (p == 0 || d < lo) lo = d;
      if (p == 0 || d > hi) hi = d;
    }
    feret += (hi - lo) + 1;
  }
  mp.FeretMin = static_cast<float>(feret / k);

  mp.maxP = 0;
  for (std::size_t p = 0; p < n; ++p) {
    float score;
    std::uint32_t ref;
    if (!FirstScore(MaxFitEntryAt(particles, mp.x[p], mp.y[p]), score, ref)) continue;
    if (score > mp.maxP) {
      mp.maxP = score;
      mp.maxX = static_cast<std::uint32_t>(mp.x[p]);
      mp.maxY = static_cast<std::uint32_t>(mp.y[p]);
    }
  }
}

void MeasureMP(const MosaicState& mosaic, const ReferenceLibrary& library, ParticleState& particles,
               MeasureScope scope) {
  if (scope == MeasureScope::CurrentOnly) {
    if (particles.CurrentMP >= 0 &&
        static_cast<std::size_t>(particles.CurrentMP) < particles.MPlist.size())
      MeasureParticle(mosaic, library, particles,
                      particles.MPlist[static_cast<std::size_t>(particles.CurrentMP)]);
    return;
  }
  for (aMPtype& mp : particles.MPlist) MeasureParticle(mosaic, library, particles, mp);
}

}  // namespace pelora
