#include "particles/MaxFitMap.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "particles/ProbScoreQueue.h"

namespace pelora {

void InsertMaxFitScore(MFshortType& entry, float score, std::uint32_t rsC) {
  auto& p = entry.P;
  auto& r = entry.rsC;
  const std::size_t n = p.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (p[k] < score) {
      // Entries from k move towards the end; the last one falls off.
      for (std::size_t m = n - 1; m > k; --m) {
        p[m] = p[m - 1];
        r[m] = r[m - 1];
      }
      p[k] = score;
      r[k] = rsC;
      return;
    }
  }
  if (n < kMaxFitListLength) {
    p.push_back(score);
    r.push_back(rsC);
  }
}

namespace {

void CheckMapSizes(const Workspace& ws) {
  if (ws.ProbMap.SizeX() != ws.MosaicMaxM || ws.ProbMap.SizeY() != ws.MosaicMaxN)
    throw RangeError("the probability map is " + std::to_string(ws.ProbMap.SizeX()) + " x " +
                     std::to_string(ws.ProbMap.SizeY()) + " pixels where the mosaic is " +
                     std::to_string(ws.MosaicMaxM) + " x " + std::to_string(ws.MosaicMaxN));
}

bool FieldMaskInUse(const Workspace& ws) {
  return !ws.FieldMask.Empty() && ws.FieldMask.SizeX() == ws.MosaicMaxM &&
         ws.FieldMask.SizeY() == ws.MosaicMaxN;
}

}  // namespace

void SetMaxFitArray(Workspace& ws) {
  CheckMapSizes(ws);
  const int nx = ws.MosaicMaxM, ny = ws.MosaicMaxN;
  // Built aside and put in place at the end: an error leaves the old map as it was.
  std::vector<MFshortType> maxFit;
  std::int32_t count = 0;
  Map2D<std::int32_t> maxFitIndex(nx, ny, -1);
  std::int32_t* index = maxFitIndex.Data();

  for (const aMPtype& mp : ws.MPlist) {
    const std::size_t n = std::min(mp.x.size(), mp.y.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (!maxFitIndex.Contains(mp.x[k], mp.y[k]))
        throw RangeError("particle " + std::to_string(mp.Pno) + ": pixel [" +
                         std::to_string(mp.x[k]) + ", " + std::to_string(mp.y[k]) +
                         "] lies outside the map");
      MFshortType e;
      e.P = {0.f};
      e.rsC = {mp.rsC};
      e.Pno = static_cast<std::int32_t>(mp.Pno);
      index[maxFitIndex.Index(mp.x[k], mp.y[k])] = count;
      maxFit.push_back(std::move(e));
      ++count;
    }
  }

  // The checked references up to the first one the library lacks, whose error comes
  // after the files before it have been read, as a reference at a time would give it.
  std::vector<std::uint32_t> refs;
  std::optional<std::uint32_t> missing;
  for (std::uint32_t ref = 0; ref < ws.RefSpecChecked.size() && !missing; ++ref) {
    if (!ws.RefSpecChecked[ref]) continue;
    if (ref < ws.RefSpec.size())
      refs.push_back(ref);
    else
      missing = ref;
  }

  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  const std::uint8_t* inside = FieldMaskInUse(ws) ? ws.FieldMask.Data() : nullptr;
  std::vector<float> thresholds;
  for (const std::uint32_t ref : refs) thresholds.push_back(ws.RefSpec[ref].t[2]);
  {
    // The files are read ahead by threads; the scores go in here one reference after
    // another, in reference order, so every list comes out as a single thread makes it.
    ProbScoreQueue queue(ws, refs, thresholds, inside);
    constexpr std::size_t kBlock = ProbScores::kBlock;
    for (std::size_t k = 0; k < refs.size(); ++k) {
      const ProbScores scores = queue.Next();
      const float threshold = thresholds[k];
      for (std::size_t c0 = 0; c0 < cells; c0 += kBlock) {
        if (!scores.Reaches[c0 / kBlock]) continue;
        for (std::size_t c = c0; c < std::min(c0 + kBlock, cells); ++c) {
          const float score = scores.Score[c];
          if (!(score >= threshold)) continue;
          if (index[c] == -1) {
            index[c] = count;
            maxFit.emplace_back();
            ++count;
          }
          InsertMaxFitScore(maxFit[static_cast<std::size_t>(index[c])], score, refs[k]);
        }
      }
    }
  }
  if (missing)
    throw RangeError("checked reference " + std::to_string(*missing) +
                     " is not in the library of " + std::to_string(ws.RefSpec.size()) +
                     " references");
  // ProbMap holds the last reference read, cleared outside the field.
  if (inside != nullptr && !refs.empty()) {
    ProbabilityType* prob = ws.ProbMap.Data();
    for (std::size_t c = 0; c < cells; ++c)
      if (!inside[c]) prob[c] = ProbabilityType{};
  }
  maxFit.resize(static_cast<std::size_t>(count));
  maxFit.shrink_to_fit();
  for (MFshortType& e : maxFit) e.Pno = -1;
  ws.MaxFit = std::move(maxFit);
  ws.MaxFitCount = count;
  ws.MaxFitIndex = std::move(maxFitIndex);
}

MFshortType* MaxFitEntryAt(Workspace& ws, long x, long y) {
  if (!ws.MaxFitIndex.Contains(x, y)) return nullptr;
  const std::int32_t k = ws.MaxFitIndex(x, y);
  if (k < 0 || static_cast<std::size_t>(k) >= ws.MaxFit.size()) return nullptr;
  return &ws.MaxFit[static_cast<std::size_t>(k)];
}

const MFshortType* MaxFitEntryAt(const Workspace& ws, long x, long y) {
  return MaxFitEntryAt(const_cast<Workspace&>(ws), x, y);
}

MFshortType& AddMaxFitEntry(Workspace& ws, long x, long y) {
  if (MFshortType* e = MaxFitEntryAt(ws, x, y)) return *e;
  ws.MaxFitIndex.At(x, y) = ws.MaxFitCount;
  MFshortType e;
  e.Pno = -1;
  ws.MaxFit.push_back(std::move(e));
  ++ws.MaxFitCount;
  return ws.MaxFit.back();
}

}  // namespace pelora
