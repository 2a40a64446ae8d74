// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline of a particle's pixels: the boundary of the union of their squares, traced
// edge by edge, and the particles as GeoJSON polygons in µm for GIS and image-analysis tools.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "reports/Feret.h"
#include "reports/ReportParticles.h"

namespace pelora {

// One closed ring of grid corners (the first corner not repeated), without collinear corners.
using Ring = std::vector<GridPoint>;

// A piece of the union: its outer ring counter-clockwise, its holes clockwise.
struct OutlinePart {
  Ring Outer;
  std::vector<Ring> Holes;
};

// Pixels that touch only at a corner (an 8-connected particle) make separate parts, so that
// no ring crosses or touches itself.
std::vector<OutlinePart> PixelOutline(const std::vector<std::int32_t>& x,
                                      const std::vector<std::int32_t>& y);

// Twice the signed area of a ring: > 0 counter-clockwise.
std::int64_t RingArea2(const Ring& ring);

// A FeatureCollection with one Feature per particle: a Polygon (a MultiPolygon when its
// pixels fall into several parts) with corners in µm, pixel (x, y) the square of side
// FPAresolution centred on (x, y) × FPAresolution, as the particle centres are given; the
// properties id, polymer, plastic, size_class, shape, score, feret_min_um, feret_max_um. x grows
// to the right and y upward (the maps' and a GIS's orientation, the ENVI maps' map info); the
// collection's "coordinate_system" member says so for the reader.
std::string ParticlesGeoJson(const MosaicState& mosaic, const ParticleState& particleState,
                             const std::vector<ReportParticle>& particles);

}  // namespace pelora
