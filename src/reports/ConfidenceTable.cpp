// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ConfidenceTable.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/NumberFormat.h"
#include "reports/ParticleConfidence.h"

namespace pelora {

namespace {

std::optional<ParticleConfidence> OfRow(const ReferenceLibrary& library,
                                        const ParticleState& particles, int particle) {
  if (particle < 0 || static_cast<std::size_t>(particle) >= particles.MPlist.size())
    return std::nullopt;
  return ConfidenceOf(library, particles, particles.MPlist[static_cast<std::size_t>(particle)]);
}

}  // namespace

std::vector<std::array<std::string, 3>> ConfidenceCells(const ReferenceLibrary& library,
                                                        const ParticleState& particles,
                                                        const std::vector<int>& rowParticle,
                                                        char sep) {
  std::vector<std::array<std::string, 3>> out;
  for (int particle : rowParticle) {
    std::array<std::string, 3> cells;
    if (const auto c = OfRow(library, particles, particle)) {
      if (c->SecondReference)
        cells[0] = *c->SecondReference + " (" + FormatFixed(*c->SecondScore, 3, sep) + ")";
      cells[1] = FormatFixed(c->Margin, 3, sep);
      cells[2] = FormatFixed(c->AboveThreshold, 3, sep);
    }
    out.push_back(std::move(cells));
  }
  return out;
}

std::vector<int> RowsByMargin(const ReferenceLibrary& library, const ParticleState& particles,
                              const std::vector<int>& rowParticle) {
  std::vector<std::optional<double>> margin;
  for (int particle : rowParticle) {
    const auto c = OfRow(library, particles, particle);
    margin.push_back(c ? std::optional<double>(c->Margin) : std::nullopt);
  }
  std::vector<int> order(rowParticle.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto &ma = margin[static_cast<std::size_t>(a)], &mb = margin[static_cast<std::size_t>(b)];
    if (ma.has_value() != mb.has_value()) return ma.has_value();
    return ma && *ma < *mb;
  });
  return order;
}

}  // namespace pelora
