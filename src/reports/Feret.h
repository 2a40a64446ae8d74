// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feret diameters of a particle from the squares of its pixels: the convex hull of the
// squares' corners and, by rotating calipers over it, the exact smallest and largest
// caliper width. Unlike the particle measurement's FeretMin (the mean extent across its
// longest pixel-to-pixel chords), these are the widths a sliding caliper would read on
// the pixel outline.
#include <cstdint>
#include <vector>

namespace pelora {

// A corner of the pixel grid: pixel (x, y) is the square from corner (x, y) to (x + 1, y + 1).
struct GridPoint {
  std::int64_t X = 0, Y = 0;
  bool operator==(const GridPoint&) const = default;
};

// The convex hull of the pixels' squares, counter-clockwise without collinear corners,
// starting at the lowest-then-leftmost corner. Empty for no pixels.
std::vector<GridPoint> PixelHull(const std::vector<std::int32_t>& x,
                                 const std::vector<std::int32_t>& y);

struct FeretDiameters {
  double Min = 0;  // smallest caliper width
  double Max = 0;  // largest caliper width: the hull's diameter
  // The same two widths as integers of the grid, whatever the pixel size, so that their ratio
  // can be decided without rounding: Max² = MaxSq and Min² = WidthCross² / WidthEdgeSq, the
  // narrowest width being the height of the hull's farthest corner over one of its edges.
  std::int64_t MaxSq = 0, WidthCross = 0, WidthEdgeSq = 0;
};

// Both diameters of a convex polygon (counter-clockwise, as PixelHull gives it), in grid
// units, by one turn of the calipers around it.
FeretDiameters HullFeret(const std::vector<GridPoint>& hull);

// Max over Min, from the grid integers: a ratio that is a whole number comes out exactly.
// 0 when Min is 0.
double FeretAspect(const FeretDiameters& f);

// Whether Max ≥ ratio × Min, decided exactly on the grid integers and the ratio's own binary
// value; false when Min is 0.
bool FeretAtLeast(const FeretDiameters& f, double ratio);

// The Feret diameters of a particle in µm, each pixel a square of side `side` µm.
// Both are 0 for a particle without pixels.
FeretDiameters PixelFeret(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                          double side);

}  // namespace pelora
