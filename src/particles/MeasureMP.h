// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measurement of particles from their pixel coordinates: centre, major and minor
// dimension, minimal Feret diameter across the longest chords, ellipsoid volume,
// mass and the best score. Lengths in pixels, volume in µm³.
#include <array>
#include <cstdint>

#include "core/Workspace.h"

namespace pelora {

// One of the four longest chords: length and the two end pixels.
struct Chord {
  float Length = 0;
  std::int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
using ChordSlots = std::array<Chord, 4>;

// The four longest pixel-to-pixel chords, longest first; a chord equal to a stored
// one goes after it. Pairs are taken a < b in list order. The result is that of the
// plain loop over all pairs, found without visiting them all.
ChordSlots LongestChords(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y);
// The plain loop over every pair, kept as the reference of LongestChords.
ChordSlots LongestChordsAllPairs(const std::vector<std::int32_t>& x,
                                 const std::vector<std::int32_t>& y);

// Number of chords that count, by the pixel count less one: 1, 2, 3 or 4.
int ChordCount(std::int32_t nPixel);

// Measures one particle: reads FPAresolution, ThicknessFractionOfMinorAxis, the
// reference's Density and the max-fit map; writes only the particle. A pixel
// without a max-fit entry (or with an empty list) does not count for maxP.
void MeasureParticle(const MosaicState& mosaic, const ReferenceLibrary& library,
                     const ParticleState& particles, aMPtype& mp);

enum class MeasureScope { AllParticles, CurrentOnly };
// Every particle of MPlist, or only CurrentMP (after a manual edit button).
void MeasureMP(const MosaicState& mosaic, const ReferenceLibrary& library, ParticleState& particles,
               MeasureScope scope = MeasureScope::AllParticles);

}  // namespace pelora
