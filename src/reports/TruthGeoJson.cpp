// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/TruthGeoJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

namespace {

using json = nlohmann::json;
using Ring = std::vector<std::pair<double, double>>;

// As the CSV truth file allows: far beyond any mosaic.
constexpr double kMaxPixel = 1 << 20;

Ring RingOf(const json& ring, const std::string& where) {
  if (!ring.is_array()) throw ConvertError(where + ": a ring is not an array of positions");
  Ring out;
  for (const json& p : ring) {
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number())
      throw ConvertError(where + ": a position is not [x, y]");
    const double x = p[0].get<double>(), y = p[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y))
      throw ConvertError(where + ": a position is not finite");
    out.emplace_back(x, y);
  }
  return out;
}

std::vector<Ring> RingsOf(const json& geometry, const std::string& where) {
  if (!geometry.is_object() || !geometry.contains("type") || !geometry.contains("coordinates"))
    throw ConvertError(where + ": no geometry with a type and coordinates");
  const json& type = geometry["type"];
  const json& c = geometry["coordinates"];
  std::vector<Ring> rings;
  auto polygon = [&](const json& rs) {
    if (!rs.is_array()) throw ConvertError(where + ": a polygon is not an array of rings");
    for (const json& r : rs) rings.push_back(RingOf(r, where));
  };
  if (type == "Polygon") {
    polygon(c);
  } else if (type == "MultiPolygon") {
    if (!c.is_array()) throw ConvertError(where + ": a MultiPolygon is not an array of polygons");
    for (const json& p : c) polygon(p);
  } else {
    throw ConvertError(where + ": the geometry is no Polygon or MultiPolygon");
  }
  return rings;
}

bool Inside(const std::vector<Ring>& rings, double x, double y) {
  bool in = false;
  for (const Ring& r : rings)
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      const auto [xi, yi] = r[i];
      const auto [xj, yj] = r[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
  return in;
}

std::string IdText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return {};
}

}  // namespace

bool IsGeoJsonTruthFile(const std::string& path) {
  const std::string p = ToLower(path);
  auto ends = [&](const std::string& e) {
    return p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0;
  };
  return ends(".geojson") || ends(".json");
}

std::vector<TruthParticle> ReadTruthGeoJson(const std::string& path, double pixelSideUm) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || doc.value("type", json()) != "FeatureCollection" ||
      !doc.contains("features") || !doc["features"].is_array())
    throw ConvertError(FileMessage(path, "is no GeoJSON FeatureCollection of known particles"));
  if (!(pixelSideUm > 0))
    throw RangeError(FileMessage(path, "the map's pixel size is not above 0"));
  std::vector<TruthParticle> out;
  std::set<std::string> ids;
  std::set<std::pair<int, int>> taken;
  const json& features = doc["features"];
  for (std::size_t k = 0; k < features.size(); ++k) {
    const std::string where = "'" + path + "' feature " + std::to_string(k + 1);
    const json& f = features[k];
    if (!f.is_object()) throw ConvertError(where + ": not an object");
    const json props = f.value("properties", json::object());
    TruthParticle p;
    p.Id = props.is_object() && props.contains("id") ? IdText(props["id"]) : std::string();
    if (p.Id.empty() && f.contains("id")) p.Id = IdText(f["id"]);
    if (p.Id.empty()) p.Id = std::to_string(k + 1);
    if (!props.is_object() || !props.contains("polymer") || !props["polymer"].is_string() ||
        Trim(props["polymer"].get<std::string>()).empty())
      throw ConvertError(where + ": no \"polymer\" property");
    p.Polymer = Trim(props["polymer"].get<std::string>());
    if (!ids.insert(p.Id).second)
      throw ConvertError(where + ": particle id '" + p.Id + "' is used before");
    const std::vector<Ring> rings = RingsOf(f.contains("geometry") ? f["geometry"] : json(), where);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Ring& r : rings)
      for (const auto& [x, y] : r) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    if (x0 > x1) throw ConvertError(where + ": the outline has no corners");
    // The pixel centres the outline's box holds, none left of or below the map's first.
    const double lx = std::max(0.0, std::ceil(x0 / pixelSideUm)),
                 hx = std::min(kMaxPixel, std::floor(x1 / pixelSideUm)),
                 ly = std::max(0.0, std::ceil(y0 / pixelSideUm)),
                 hy = std::min(kMaxPixel, std::floor(y1 / pixelSideUm));
    if (hx >= lx && hy >= ly && (hx - lx + 1) * (hy - ly + 1) > double(1 << 22))
      throw ConvertError(where + ": the outline covers more than 4 Mi pixels");
    for (double y = ly; y <= hy; ++y)
      for (double x = lx; x <= hx; ++x) {
        if (!Inside(rings, x * pixelSideUm, y * pixelSideUm)) continue;
        const std::pair<int, int> xy{static_cast<int>(x), static_cast<int>(y)};
        if (!taken.insert(xy).second)
          throw ConvertError(where + ": pixel " + std::to_string(xy.first) + ":" +
                             std::to_string(xy.second) + " belongs to another particle too");
        p.Pixels.push_back(xy);
      }
    if (p.Pixels.empty())
      throw ConvertError(where + ": the outline of '" + p.Id + "' holds no pixel centre");
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace pelora
