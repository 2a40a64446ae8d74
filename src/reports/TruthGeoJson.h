// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Known particles given as outlines: a GeoJSON FeatureCollection in µm, in the plane of the
// report's particles.geojson (map pixel (x, y) centred on (x, y) × the pixel size, y upward),
// each Feature a Polygon or MultiPolygon with the properties "polymer" and "id" (else the
// Feature's own id). A map pixel belongs to a particle when its centre lies inside the outline
// (holes and overlapping rings by the even-odd rule).
#include <string>
#include <vector>

#include "particles/TruthFile.h"

namespace pelora {

// ConvertError naming the file and the feature for what is not such a collection, a feature
// without a polymer, an outline covering no pixel centre or more than 4 Mi pixels, a repeated id
// or a pixel of two particles; IoError when the file cannot be read.
std::vector<TruthParticle> ReadTruthGeoJson(const std::string& path, double pixelSideUm);

// Whether a truth file is given as GeoJSON (".geojson" or ".json", case ignored).
bool IsGeoJsonTruthFile(const std::string& path);

}  // namespace pelora
