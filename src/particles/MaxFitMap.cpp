// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/MaxFitMap.h"

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "particles/ProbScoreQueue.h"

namespace pelora {

void InsertMaxFitScore(MFshortType& entry, float score, std::uint32_t RefIndex) {
  auto& p = entry.P;
  auto& r = entry.RefIndex;
  const std::size_t n = p.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (p[k] < score) {
      // Entries from k move towards the end; the last one falls off.
      for (std::size_t m = n - 1; m > k; --m) {
        p[m] = p[m - 1];
        r[m] = r[m - 1];
      }
      p[k] = score;
      r[k] = RefIndex;
      return;
    }
  }
  if (n < kMaxFitListLength) {
    p.push_back(score);
    r.push_back(RefIndex);
  }
}

namespace {

void CheckMapSizes(const MosaicState& mosaic, const AnalysisResults& analysis) {
  if (analysis.ProbMap.SizeX() != mosaic.MosaicMaxM ||
      analysis.ProbMap.SizeY() != mosaic.MosaicMaxN)
    throw RangeError("the probability map is " + std::to_string(analysis.ProbMap.SizeX()) + " x " +
                     std::to_string(analysis.ProbMap.SizeY()) + " pixels where the mosaic is " +
                     std::to_string(mosaic.MosaicMaxM) + " x " + std::to_string(mosaic.MosaicMaxN));
}

bool FieldMaskInUse(const MosaicState& mosaic, const ParticleState& particles) {
  return !particles.FieldMask.Empty() && particles.FieldMask.SizeX() == mosaic.MosaicMaxM &&
         particles.FieldMask.SizeY() == mosaic.MosaicMaxN;
}

// Cells a task of the insertion pass takes: whole runs of the readers' marks.
std::size_t RoundedChunk(std::size_t cells) {
  constexpr std::size_t kBlock = ProbScores::kBlock;
  return std::max<std::size_t>(1, (cells + kBlock - 1) / kBlock) * kBlock;
}

// The threads for one reference: one for every two chunks' worth of pixels in runs that
// reach the threshold. Waking the whole team costs more than a reference that admits
// a few particles' pixels takes on one thread, and the file readers need the cores.
int Team(const ProbScores& scores, std::size_t cells, std::size_t chunk) {
  constexpr std::size_t kBlock = ProbScores::kBlock;
  const std::size_t blocks = (cells + kBlock - 1) / kBlock;
  const std::size_t reaching =
      blocks - static_cast<std::size_t>(std::count(scores.Reaches, scores.Reaches + blocks, 0));
  const std::size_t wanted = reaching * kBlock / (2 * chunk);
  return static_cast<int>(
      std::clamp<std::size_t>(wanted, 1, static_cast<std::size_t>(omp_get_max_threads())));
}

// Room for the next appended score. A list starts with room for six (what the smallest
// allocation holds anyway) and doubles, but never beyond what the references still to
// come can add: a list that every reference reaches ends with no room to spare, and
// most lists are allocated a few times rather than once per power of two.
void MakeRoom(MFshortType& e, std::size_t remaining) {
  constexpr std::size_t kFirstRoom = 6;
  const std::size_t n = e.P.size();
  if (n >= kMaxFitListLength || (n < e.P.capacity() && n < e.RefIndex.capacity())) return;
  const std::size_t room =
      std::min({std::max(kFirstRoom, 2 * n), n + remaining, kMaxFitListLength});
  e.P.reserve(room);
  e.RefIndex.reserve(room);
}

// One reference's scores over the pixels of a chunk [begin, end), begin a multiple of
// ProbScores::kBlock.
struct AdmittedScores {
  ProbScores scores;
  float threshold;

  template <typename Visit>
  void ForEach(std::size_t begin, std::size_t end, Visit visit) const {
    constexpr std::size_t kBlock = ProbScores::kBlock;
    for (std::size_t c0 = begin; c0 < end; c0 += kBlock) {
      if (!scores.Reaches[c0 / kBlock]) continue;
      for (std::size_t c = c0; c < std::min(c0 + kBlock, end); ++c) {
        const float score = scores.Score[c];
        if (score >= threshold) visit(c, score);
      }
    }
  }

  // The pixels the reference admits first.
  std::size_t CountFresh(std::size_t begin, std::size_t end, const std::int32_t* index) const {
    std::size_t n = 0;
    ForEach(begin, end, [&](std::size_t c, float) { n += index[c] == -1; });
    return n;
  }

  // Numbers the pixels admitted first from `next` on and inserts every admitted score.
  void Insert(std::size_t begin, std::size_t end, std::int32_t* index, std::int32_t next,
              std::vector<MFshortType>& maxFit, std::uint32_t ref, std::size_t remaining) const {
    ForEach(begin, end, [&](std::size_t c, float score) {
      if (index[c] == -1) index[c] = next++;
      MFshortType& e = maxFit[static_cast<std::size_t>(index[c])];
      MakeRoom(e, remaining);
      InsertMaxFitScore(e, score, ref);
    });
  }
};

// Below this many entries a map is gone through on one thread: starting the team
// would take longer.
constexpr std::ptrdiff_t kManyEntries = std::ptrdiff_t{1} << 16;

// Frees the lists of a map that has been replaced, on all threads: one thread spends
// longer freeing millions of them than building them.
void Release(std::vector<MFshortType>& maxFit) {
  const auto entries = static_cast<std::ptrdiff_t>(maxFit.size());
#pragma omp parallel for schedule(static) if (entries >= kManyEntries)
  for (std::ptrdiff_t k = 0; k < entries; ++k) {
    MFshortType& e = maxFit[static_cast<std::size_t>(k)];
    std::vector<float>().swap(e.P);
    std::vector<std::uint32_t>().swap(e.RefIndex);
  }
  maxFit.clear();
}

}  // namespace

void SetMaxFitArray(const MosaicState& mosaic, const ReferenceLibrary& library,
                    AnalysisResults& analysis, ParticleState& particles, std::size_t chunkCells) {
  CheckMapSizes(mosaic, analysis);
  const int nx = mosaic.MosaicMaxM, ny = mosaic.MosaicMaxN;
  // Built aside and put in place at the end: an error leaves the old map as it was.
  std::vector<MFshortType> maxFit;
  std::int32_t count = 0;
  Map2D<std::int32_t> maxFitIndex(nx, ny, -1);
  std::int32_t* index = maxFitIndex.Data();

  for (const aMPtype& mp : particles.MPlist) {
    const std::size_t n = std::min(mp.x.size(), mp.y.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (!maxFitIndex.Contains(mp.x[k], mp.y[k]))
        throw RangeError("particle " + std::to_string(mp.ParticleNumber) + ": pixel [" +
                         std::to_string(mp.x[k]) + ", " + std::to_string(mp.y[k]) +
                         "] lies outside the map");
      MFshortType e;
      e.P = {0.f};
      e.RefIndex = {mp.RefIndex};
      e.ParticleNumber = static_cast<std::int32_t>(mp.ParticleNumber);
      index[maxFitIndex.Index(mp.x[k], mp.y[k])] = count;
      maxFit.push_back(std::move(e));
      ++count;
    }
  }

  // The checked references up to the first one the library lacks, whose error comes
  // after the files before it have been read, as a reference at a time would give it.
  std::vector<std::uint32_t> refs;
  std::optional<std::uint32_t> missing;
  for (std::uint32_t ref = 0; ref < library.RefSpecChecked.size() && !missing; ++ref) {
    if (!library.RefSpecChecked[ref]) continue;
    if (ref < library.RefSpec.size())
      refs.push_back(ref);
    else
      missing = ref;
  }

  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  const std::uint8_t* inside =
      FieldMaskInUse(mosaic, particles) ? particles.FieldMask.Data() : nullptr;
  std::vector<float> thresholds;
  for (const std::uint32_t ref : refs) thresholds.push_back(library.RefSpec[ref].t[2]);
  {
    // The files are read ahead by threads and handed over one reference after another,
    // in reference order. A pixel's list depends only on its own scores in that order,
    // so the pixels are shared out in chunks; a pixel first admitted by this reference
    // is numbered after those of the chunks before its own, which is the order of one
    // thread going through the pixels.
    ProbScoreQueue queue(mosaic, analysis, refs, thresholds, inside);
    const std::size_t chunk = RoundedChunk(std::min(chunkCells, cells));
    const std::size_t chunks = (cells + chunk - 1) / chunk;
    std::vector<std::size_t> fresh(chunks);
    std::vector<std::exception_ptr> errors(chunks);
    const auto chunkCount = static_cast<std::ptrdiff_t>(chunks);
    for (std::size_t k = 0; k < refs.size(); ++k) {
      const ProbScores scores = queue.Next();
      const AdmittedScores admitted{scores, thresholds[k]};
      const int team = Team(scores, cells, chunk);
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
      for (std::ptrdiff_t j = 0; j < chunkCount; ++j) {
        const auto u = static_cast<std::size_t>(j);
        fresh[u] = admitted.CountFresh(u * chunk, std::min(cells, (u + 1) * chunk), index);
      }
      std::size_t total = 0;
      for (std::size_t& f : fresh) total += std::exchange(f, total);  // the chunk's first
      maxFit.resize(static_cast<std::size_t>(count) + total);
      // A list grows by one entry at most for each reference still to come, this one too.
      const std::size_t remaining = refs.size() - k;
      const std::uint32_t ref = refs[k];
#pragma omp parallel for num_threads(team) schedule(dynamic, 1)
      for (std::ptrdiff_t j = 0; j < chunkCount; ++j) {
        const auto u = static_cast<std::size_t>(j);
        try {
          admitted.Insert(u * chunk, std::min(cells, (u + 1) * chunk), index,
                          count + static_cast<std::int32_t>(fresh[u]), maxFit, ref, remaining);
        } catch (...) {
          errors[u] = std::current_exception();
        }
      }
      for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
      count += static_cast<std::int32_t>(total);
    }
  }
  if (missing)
    throw RangeError("checked reference " + std::to_string(*missing) +
                     " is not in the library of " + std::to_string(library.RefSpec.size()) +
                     " references");
  // ProbMap holds the last reference read, cleared outside the field.
  if (inside != nullptr && !refs.empty()) {
    ProbabilityType* prob = analysis.ProbMap.Data();
    for (std::size_t c = 0; c < cells; ++c)
      if (!inside[c]) prob[c] = ProbabilityType{};
  }
  maxFit.resize(static_cast<std::size_t>(count));
  maxFit.shrink_to_fit();
  const auto entries = static_cast<std::ptrdiff_t>(maxFit.size());
#pragma omp parallel for schedule(static) if (entries >= kManyEntries)
  for (std::ptrdiff_t k = 0; k < entries; ++k)
    maxFit[static_cast<std::size_t>(k)].ParticleNumber = -1;
  std::vector<MFshortType> old = std::exchange(particles.MaxFit, std::move(maxFit));
  particles.MaxFitIndex = std::move(maxFitIndex);
  Release(old);
}

MFshortType* MaxFitEntryAt(ParticleState& particles, long x, long y) {
  if (!particles.MaxFitIndex.Contains(x, y)) return nullptr;
  const std::int32_t k = particles.MaxFitIndex(x, y);
  if (k < 0 || static_cast<std::size_t>(k) >= particles.MaxFit.size()) return nullptr;
  return &particles.MaxFit[static_cast<std::size_t>(k)];
}

const MFshortType* MaxFitEntryAt(const ParticleState& particles, long x, long y) {
  return MaxFitEntryAt(const_cast<ParticleState&>(particles), x, y);
}

MFshortType& AddMaxFitEntry(ParticleState& particles, long x, long y) {
  if (MFshortType* e = MaxFitEntryAt(particles, x, y)) return *e;
  particles.MaxFitIndex.At(x, y) = static_cast<std::int32_t>(particles.MaxFit.size());
  MFshortType e;
  e.ParticleNumber = -1;
  particles.MaxFit.push_back(std::move(e));
  return particles.MaxFit.back();
}

}  // namespace pelora
