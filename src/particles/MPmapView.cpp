// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MPmapView.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "particles/MaxFitMap.h"

namespace pelora {

std::string MPmapTitle(const ParticleState& particles, ParticleChoice choice, bool filtered) {
  std::size_t count = 0;
  for (std::size_t j = 0; j < particles.MPlist.size(); ++j)
    count += choice == ParticleChoice::AllParticles || particles.MPlist[j].MP;
  std::string t = choice == ParticleChoice::AllParticles ? "MP map: all particles ("
                                                         : "MP map: microplastic particles (";
  t += std::to_string(count) + ")";
  if (filtered) t += ", filtered";
  return t;
}

CrossHairLines MPmapCrossHair(const MosaicState& mosaic, int mapX, int mapY, float mapOffset,
                              const std::array<std::int32_t, 4>& crossHairBox) {
  const double r = mosaic.FPAresolution, o = mapOffset;
  const auto& b = crossHairBox;
  CrossHairLines c;
  c.vx1 = c.vx2 = mapX * r + o;
  c.vy1 = b[2] * r;
  c.vy2 = b[3] * r;
  c.hy1 = c.hy2 = mapY * r + o;
  c.hx1 = b[0] * r;
  c.hx2 = b[1] * r;
  return c;
}

double MeasuringPath::Length() const {
  double sum = 0;
  for (std::size_t k = 1; k < Points.size(); ++k)
    sum +=
        std::hypot(Points[k].first - Points[k - 1].first, Points[k].second - Points[k - 1].second);
  return sum;
}

std::string DimensionText(const MeasuringPath& path, char decimalSeparator) {
  return "Dimension: " + FormatFixed(path.Length(), 1, decimalSeparator) + " \u00b5m";
}

std::string AddMeasuringPoint(MeasuringPath& path, const FormatSettings& format,
                              const MosaicState& mosaic, int x, int y) {
  const double r = mosaic.FPAresolution, half = r * 0.5;
  path.Points.emplace_back(x * r + half, y * r + half);
  return DimensionText(path, format.DecimalSeparator);
}

int OwnerOfPixel(const ParticleState& particles, int x, int y) {
  const MFshortType* e = MaxFitEntryAt(particles, x, y);
  if (e == nullptr || e->ParticleNumber < 0) return -1;
  // The last particle carrying the entry's number, as the edits find it.
  for (std::size_t j = particles.MPlist.size(); j-- > 0;)
    if (static_cast<std::int32_t>(particles.MPlist[j].ParticleNumber) == e->ParticleNumber)
      return static_cast<int>(j);
  return -1;
}

std::optional<int> TableRowOfParticle(const ParticleState& particles, ParticleChoice choice,
                                      int particle) {
  if (particle < 0 || static_cast<std::size_t>(particle) >= particles.MPlist.size())
    return std::nullopt;
  const aMPtype& mp = particles.MPlist[static_cast<std::size_t>(particle)];
  if (choice == ParticleChoice::AllParticles) return static_cast<int>(mp.ParticleNumber) + 1;
  if (!mp.MP || mp.MPnumber < 0) return std::nullopt;
  return mp.MPnumber + 1;
}

std::optional<std::uint32_t> FirstReferenceAt(const ParticleState& particles, int x, int y) {
  float score = 0;
  std::uint32_t RefIndex = 0;
  if (!FirstScore(MaxFitEntryAt(particles, x, y), score, RefIndex)) return std::nullopt;
  return RefIndex;
}

}  // namespace pelora
