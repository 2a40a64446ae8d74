// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ParticleOutlines.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "reports/SizeClasses.h"

namespace pelora {

namespace {

// Directions in counter-clockwise order, so that (d + 1) % 4 is a left turn.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

std::uint64_t Key(std::int64_t x, std::int64_t y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(y);
}

struct Edge {
  GridPoint From;
  int Dir;
  bool Used = false;
};

// Even-odd test of a point that lies on no grid line.
bool Inside(const Ring& ring, double px, double py) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = static_cast<double>(ring[i].X), yi = static_cast<double>(ring[i].Y);
    const double xj = static_cast<double>(ring[j].X), yj = static_cast<double>(ring[j].Y);
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// A ring that passes a corner twice (an outline and a hole meeting at a pixel corner) is cut
// there into simple rings, so that no ring touches itself.
std::vector<Ring> SplitAtRepeatedCorners(const Ring& steps) {
  std::vector<Ring> rings;
  Ring stack;
  std::unordered_map<std::uint64_t, std::size_t> at;
  for (const GridPoint& p : steps) {
    const auto seen = at.find(Key(p.X, p.Y));
    if (seen != at.end()) {
      const std::size_t from = seen->second;  // the erase below takes `seen` with it
      rings.emplace_back(stack.begin() + static_cast<long>(from), stack.end());
      for (std::size_t k = from; k < stack.size(); ++k) at.erase(Key(stack[k].X, stack[k].Y));
      stack.resize(from);
    }
    at[Key(p.X, p.Y)] = stack.size();
    stack.push_back(p);
  }
  rings.push_back(std::move(stack));
  return rings;
}

Ring WithoutStraightCorners(const Ring& r) {
  Ring out;
  const std::size_t n = r.size();
  for (std::size_t k = 0; k < n; ++k) {
    const GridPoint &a = r[(k + n - 1) % n], &b = r[k], &c = r[(k + 1) % n];
    if ((b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X) != 0) out.push_back(b);
  }
  return out;
}

}  // namespace

std::int64_t RingArea2(const Ring& ring) {
  std::int64_t a = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    a += ring[j].X * ring[i].Y - ring[i].X * ring[j].Y;
  return a;
}

std::vector<OutlinePart> PixelOutline(const std::vector<std::int32_t>& x,
                                      const std::vector<std::int32_t>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  std::unordered_set<std::uint64_t> pixels;
  for (std::size_t k = 0; k < n; ++k) pixels.insert(Key(x[k], y[k]));
  auto has = [&](std::int64_t px, std::int64_t py) { return pixels.count(Key(px, py)) > 0; };
  // Every side of a pixel with no pixel beyond it, directed so the pixel lies on its left.
  std::vector<Edge> edges;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> startingAt;
  auto add = [&](std::int64_t fx, std::int64_t fy, int dir) {
    startingAt[Key(fx, fy)].push_back(edges.size());
    edges.push_back({{fx, fy}, dir});
  };
  for (const std::uint64_t key : pixels) {
    const std::int64_t px = static_cast<std::int32_t>(key >> 32);
    const std::int64_t py = static_cast<std::int32_t>(key & 0xffffffffu);
    if (!has(px, py - 1)) add(px, py, 0);
    if (!has(px + 1, py)) add(px + 1, py, 1);
    if (!has(px, py + 1)) add(px + 1, py + 1, 2);
    if (!has(px - 1, py)) add(px, py + 1, 3);
  }
  // Trace from the lowest-leftmost edge first, so that the result does not depend on the
  // order of the hash set.
  std::vector<std::size_t> order(edges.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const GridPoint &p = edges[a].From, &q = edges[b].From;
    return p.Y != q.Y ? p.Y < q.Y : p.X != q.X ? p.X < q.X : edges[a].Dir < edges[b].Dir;
  });
  std::vector<Ring> outers, holes;
  for (const std::size_t first : order) {
    if (edges[first].Used) continue;
    Ring steps;  // the start of every unit side, in order
    std::size_t e = first;
    while (!edges[e].Used) {
      edges[e].Used = true;
      steps.push_back(edges[e].From);
      const int dir = edges[e].Dir;
      const GridPoint to{edges[e].From.X + kDx[dir], edges[e].From.Y + kDy[dir]};
      // Where two pixels meet at a corner the left turn keeps to the pixel the ring came along.
      std::size_t next = e;
      int best = 4;
      for (const std::size_t c : startingAt[Key(to.X, to.Y)]) {
        if (edges[c].Used && c != first) continue;
        const int turn = (edges[c].Dir - dir + 4) % 4;  // 1 left, 0 straight, 3 right
        const int rank = turn == 1 ? 0 : turn == 0 ? 1 : 2;
        if (rank < best) best = rank, next = c;
      }
      if (next == e) break;  // cannot happen for a closed boundary; guards the loop
      e = next;
    }
    for (Ring& r : SplitAtRepeatedCorners(steps)) {
      r = WithoutStraightCorners(r);
      (RingArea2(r) > 0 ? outers : holes).push_back(std::move(r));
    }
  }
  std::vector<OutlinePart> parts(outers.size());
  for (std::size_t k = 0; k < outers.size(); ++k) parts[k].Outer = std::move(outers[k]);
  for (Ring& h : holes) {
    std::size_t owner = 0;
    if (parts.size() > 1) {
      // The empty pixel to the right of the hole's first side lies in the hole; the smallest
      // outer ring around it is the hole's.
      const int dir = static_cast<int>(
          h.size() > 1 && h[1].X == h[0].X ? (h[1].Y > h[0].Y ? 1 : 3) : (h[1].X > h[0].X ? 0 : 2));
      const double px = static_cast<double>(h[0].X) + 0.5 * kDx[dir] + 0.5 * kDy[dir];
      const double py = static_cast<double>(h[0].Y) + 0.5 * kDy[dir] - 0.5 * kDx[dir];
      std::int64_t bestArea = -1;
      for (std::size_t k = 0; k < parts.size(); ++k)
        if (Inside(parts[k].Outer, px, py) &&
            (bestArea < 0 || RingArea2(parts[k].Outer) < bestArea)) {
          bestArea = RingArea2(parts[k].Outer);
          owner = k;
        }
    }
    if (!parts.empty()) parts[owner].Holes.push_back(std::move(h));
  }
  return parts;
}

std::string ParticlesGeoJson(const MosaicState& mosaic, const ParticleState& particleState,
                             const std::vector<ReportParticle>& particles) {
  using ojson = nlohmann::ordered_json;
  const double res = mosaic.FPAresolution;
  auto ringJson = [&](const Ring& r) {
    ojson a = ojson::array();
    for (const GridPoint& p : r)
      a.push_back({(static_cast<double>(p.X) - 0.5) * res, (static_cast<double>(p.Y) - 0.5) * res});
    a.push_back(a.front());  // GeoJSON closes its rings
    return a;
  };
  ojson features = ojson::array();
  for (const ReportParticle& p : particles) {
    const aMPtype& mp = particleState.MPlist.at(p.Index);
    const std::vector<OutlinePart> parts = PixelOutline(mp.x, mp.y);
    std::vector<ojson> polygons;
    for (const OutlinePart& part : parts) {
      ojson rings = ojson::array({ringJson(part.Outer)});
      for (const Ring& h : part.Holes) rings.push_back(ringJson(h));
      polygons.push_back(rings);
    }
    ojson geometry;
    if (polygons.size() == 1)
      geometry = {{"type", "Polygon"}, {"coordinates", polygons.front()}};
    else
      geometry = {{"type", "MultiPolygon"}, {"coordinates", polygons}};
    ojson properties = {{"id", p.Id},
                        {"polymer", p.Polymer},
                        {"plastic", p.Plastic},
                        {"size_class", p.SizeClass},
                        {"shape", ShapeName(p.Fibre)},
                        {"score", p.Score},
                        {"feret_min_um", p.FeretMinUm},
                        {"feret_max_um", p.FeretMaxUm}};
    AddConfidenceJson(properties, p.Confidence);
    features.push_back(
        {{"type", "Feature"}, {"id", p.Id}, {"properties", properties}, {"geometry", geometry}});
  }
  // A foreign member (GeoJSON keeps it): the coordinates are no geographic ones, so a reader
  // is told what they are, as the ENVI maps' map info tells it for the same plane.
  const ojson system = {
      {"unit", "micrometre"},
      {"x_axis", "to the right; map pixel x spans (x - 0.5) to (x + 0.5) times pixel_size_um"},
      {"y_axis",
       "upward, as the maps are drawn (north in a GIS); map pixel y spans (y - 0.5) to "
       "(y + 0.5) times pixel_size_um, and line 0 of the ENVI probability maps is the largest y"},
      {"pixel_size_um", res}};
  ojson fc = {{"type", "FeatureCollection"}, {"coordinate_system", system}, {"features", features}};
  return fc.dump() + "\n";
}

}  // namespace pelora
