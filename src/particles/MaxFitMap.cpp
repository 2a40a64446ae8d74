#include "particles/MaxFitMap.h"

#include <algorithm>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"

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
  ws.MaxFit.clear();
  ws.MaxFitCount = 0;
  ws.MaxFitIndex.Resize(nx, ny, -1);
  std::int32_t* index = ws.MaxFitIndex.Data();

  for (const aMPtype& mp : ws.MPlist) {
    const std::size_t n = std::min(mp.x.size(), mp.y.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (!ws.MaxFitIndex.Contains(mp.x[k], mp.y[k]))
        throw RangeError("particle " + std::to_string(mp.Pno) + ": pixel [" +
                         std::to_string(mp.x[k]) + ", " + std::to_string(mp.y[k]) +
                         "] lies outside the map");
      MFshortType e;
      e.P = {0.f};
      e.rsC = {mp.rsC};
      e.Pno = static_cast<std::int32_t>(mp.Pno);
      index[ws.MaxFitIndex.Index(mp.x[k], mp.y[k])] = ws.MaxFitCount;
      ws.MaxFit.push_back(std::move(e));
      ++ws.MaxFitCount;
    }
  }

  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  const std::uint8_t* inside = FieldMaskInUse(ws) ? ws.FieldMask.Data() : nullptr;
  for (std::uint32_t ref = 0; ref < ws.RefSpecChecked.size(); ++ref) {
    if (!ws.RefSpecChecked[ref]) continue;
    if (ref >= ws.RefSpec.size())
      throw RangeError("checked reference " + std::to_string(ref) + " is not in the library of " +
                       std::to_string(ws.RefSpec.size()) + " references");
    LoadProbFile(ws, ref);
    ProbabilityType* prob = ws.ProbMap.Data();
    if (inside != nullptr)
      for (std::size_t c = 0; c < cells; ++c)
        if (!inside[c]) prob[c] = ProbabilityType{};
    const float threshold = ws.RefSpec[ref].t[2];
    for (std::size_t c = 0; c < cells; ++c) {
      const float score = prob[c].meanProb;
      if (!(score >= threshold)) continue;
      if (index[c] == -1) {
        index[c] = ws.MaxFitCount;
        ws.MaxFit.emplace_back();
        ++ws.MaxFitCount;
      }
      InsertMaxFitScore(ws.MaxFit[static_cast<std::size_t>(index[c])], score, ref);
    }
  }
  ws.MaxFit.resize(static_cast<std::size_t>(ws.MaxFitCount));
  ws.MaxFit.shrink_to_fit();
  for (MFshortType& e : ws.MaxFit) e.Pno = -1;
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
