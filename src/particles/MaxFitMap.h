// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The max-fit map: for every pixel, the references whose score reaches their
// admission threshold t[2], best first, and the particle that owns the pixel.
#include <cstddef>
#include <cstdint>

#include "core/Workspace.h"

namespace pelora {

// A list's length is a byte in the window code; we keep that limit everywhere.
constexpr std::size_t kMaxFitListLength = 255;

// Inserts one admitted score: it goes before the first lower entry, the last entry
// falling off; a score that finds no lower entry is appended (while the list is
// shorter than kMaxFitListLength, otherwise it is dropped). So the insertion always
// ends, also for scores at or below 0.
void InsertMaxFitScore(MFshortType& entry, float score, std::uint32_t RefIndex);

// The pixels a task of the max-fit pass takes at a time (rounded up to whole runs of
// the score readers' marks).
constexpr std::size_t kMaxFitChunkCells = 16384;

// Rebuilds MaxFit and MaxFitIndex from the probability files of the
// checked references, seeding an entry for every pixel of the particles in MPlist.
// ProbMap is left holding the last checked reference. The result is the same for any
// number of OpenMP threads and any chunk size.
void SetMaxFitArray(const MosaicState& mosaic, const ReferenceLibrary& library,
                    AnalysisResults& analysis, ParticleState& particles,
                    std::size_t chunkCells = kMaxFitChunkCells);

// The pixel's max-fit entry, or nullptr when the map is not built, the pixel lies
// off the map or it has no entry.
MFshortType* MaxFitEntryAt(ParticleState& particles, long x, long y);
const MFshortType* MaxFitEntryAt(const ParticleState& particles, long x, long y);

// A new entry (empty lists, no owner) for a pixel that has none; returns it.
MFshortType& AddMaxFitEntry(ParticleState& particles, long x, long y);

// The first (highest) score of an entry; nullopt-like: false when the list is empty.
inline bool FirstScore(const MFshortType* e, float& score, std::uint32_t& RefIndex) {
  if (e == nullptr || e->P.empty()) return false;
  score = e->P[0];
  RefIndex = e->RefIndex[0];
  return true;
}

}  // namespace pelora
