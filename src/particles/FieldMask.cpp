// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/FieldMask.h"

namespace pelora {

namespace {

// A lower or upper edge: the pixel must lie on the side of the line that faces
// the opposite edge. Two corners with the same first coordinate make a vertical
// edge; its inside is the side of the opposite corners' mean first coordinate.
struct HorizontalEdge {
  bool vertical = false;
  double slope = 0, intercept = 0;
  double x = 0;
  bool insideRight = true;  // vertical edge: inside where i >= x
  bool above = true;        // sloped edge: inside where j >= line (lower edge)
  bool Test(int i, int j) const {
    if (vertical) return insideRight ? i >= x : i <= x;
    const double line = slope * i + intercept;
    return above ? j >= line : j <= line;
  }
};

HorizontalEdge MakeHorizontal(double xa, double ya, double xb, double yb, double oppositeMeanX,
                              bool lower) {
  HorizontalEdge e;
  e.above = lower;
  if (xa == xb) {
    e.vertical = true;
    e.x = xa;
    e.insideRight = oppositeMeanX >= xa;
    return e;
  }
  e.slope = (ya - yb) / (xa - xb);
  e.intercept = ya - e.slope * xa;
  return e;
}

struct SideEdge {
  bool vertical = false;
  double x = 0, slope = 0, intercept = 0;
  bool left = true;
  bool Test(int i, int j) const {
    const double bound = vertical ? x : (j - intercept) / slope;
    return left ? i >= bound : i <= bound;
  }
};

SideEdge MakeSide(double xa, double ya, double xb, double yb, bool left) {
  SideEdge e;
  e.left = left;
  if (xa == xb) {
    e.vertical = true;
    e.x = xa;
    return e;
  }
  e.slope = (ya - yb) / (xa - xb);
  e.intercept = ya - e.slope * xa;
  return e;
}

struct FieldEdges {
  HorizontalEdge lower, upper;
  SideEdge left, right;
  explicit FieldEdges(const ParticleState& particles) {
    const auto& X = particles.FieldCornerX;
    const auto& Y = particles.FieldCornerY;
    const double x0 = X[0], x1 = X[1], x2 = X[2], x3 = X[3];
    const double y0 = Y[0], y1 = Y[1], y2 = Y[2], y3 = Y[3];
    lower = MakeHorizontal(x0, y0, x1, y1, (x2 + x3) / 2, true);
    upper = MakeHorizontal(x2, y2, x3, y3, (x0 + x1) / 2, false);
    left = MakeSide(x0, y0, x2, y2, true);
    right = MakeSide(x1, y1, x3, y3, false);
  }
  bool Inside(int i, int j) const {
    return lower.Test(i, j) && upper.Test(i, j) && left.Test(i, j) && right.Test(i, j);
  }
};

}  // namespace

bool InsideField(const ParticleState& particles, int i, int j) {
  return FieldEdges(particles).Inside(i, j);
}

void BuildFieldMask(const MosaicState& mosaic, ParticleState& particles) {
  particles.FieldMask.Resize(mosaic.MosaicMaxM, mosaic.MosaicMaxN, 1);
  if (!particles.FieldLimited) return;
  const FieldEdges edges(particles);
  std::uint8_t* cell = particles.FieldMask.Data();
  for (int i = 0; i < mosaic.MosaicMaxM; ++i)
    for (int j = 0; j < mosaic.MosaicMaxN; ++j) *cell++ = edges.Inside(i, j) ? 1 : 0;
}

}  // namespace pelora
