// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MatchSpectra.h"

#include "core/NumberFormat.h"

namespace pelora {

namespace {
// A map point this far below the first reference point still counts as covered.
constexpr float kLowEndTolerance = 0.01f;

void MatchOne(const RefSpecType& ref, const std::vector<float>& waveNo, float baseline,
              RefOnGridType& out) {
  const int nMap = static_cast<int>(waveNo.size());
  const int nRef = ref.WaveNoCount;
  out.w.assign(waveNo.size(), {0.f, 0.f, 0.f});
  out.wLow = waveNo.front();
  out.wHigh = waveNo.back();
  bool beyondNotMet = true;
  for (int k = 0; k < nMap; ++k) {
    const float wk = waveNo[k];
    if (wk < ref.WaveNoR[0] - kLowEndTolerance) {
      out.w[k] = {baseline, 0.f, 0.f};
      out.wLow = waveNo[k + 1];  // the caller made sure a covered point follows
      continue;
    }
    int i = 0;
    while (wk > ref.WaveNoR[i + 1] && i < nRef - 2) ++i;
    if (i == nRef - 2 && wk > ref.WaveNoR[nRef - 1]) {
      out.w[k] = {baseline, 0.f, 0.f};
      if (beyondNotMet) {
        out.wHigh = waveNo[k - 1];  // k > 0: the caller made sure a covered point precedes
        beyondNotMet = false;
      }
      continue;
    }
    const double x0 = ref.WaveNoR[i], x1 = ref.WaveNoR[i + 1];
    for (int l = 0; l < 3; ++l) {
      const double s = (static_cast<double>(ref.wR[i + 1][l]) - ref.wR[i][l]) / (x1 - x0);
      const double b = ref.wR[i][l] - s * x0;
      out.w[k][l] = static_cast<float>(b + s * wk);
    }
  }
}
}  // namespace

float RawBaseline(const std::string& convMode) {
  if (convMode == "T") return 1.0f;
  if (convMode == "%T") return 100.0f;
  return 0.f;
}

namespace {
// Resamples every reference onto `waveNo`; `out(j)` is where reference j's values go.
// Unmatched references get the baseline and keep the bounds they had.
template <typename Out>
std::vector<UnmatchedReference> MatchAll(const FormatSettings& format,
                                         const ReferenceLibrary& library,
                                         const std::vector<float>& waveNo, Out&& out) {
  std::vector<UnmatchedReference> unmatched;
  const float baseline = RawBaseline(library.SpecRefConvMode);
  for (std::uint32_t j = 0; j < library.RefSpec.size(); ++j) {
    const RefSpecType& ref = library.RefSpec[j];
    const std::size_t n = ref.WaveNoCount;
    if (ref.WaveNoR.size() < n || ref.wR.size() < n)
      throw RangeError("reference spectrum " + std::to_string(j) + " '" + ref.Heading +
                       "' holds fewer values than its " + std::to_string(n) + " points");
    std::string reason;
    if (n < 2) {
      reason = n == 0 ? "has no points" : "has a single point";
    } else if (ref.WaveNoR[0] - kLowEndTolerance > waveNo.back() ||
               ref.WaveNoR[n - 1] < waveNo.front()) {
      // Every map point would lie below or beyond the reference: nothing bounds wLow or wHigh.
      reason = "does not overlap the map wavenumbers " +
               FormatGeneral(waveNo.front(), format.DecimalSeparator) + " to " +
               FormatGeneral(waveNo.back(), format.DecimalSeparator);
    }
    if (!reason.empty()) {
      out(j).w.assign(waveNo.size(), {baseline, 0.f, 0.f});
      unmatched.push_back({j, reason});
      continue;
    }
    MatchOne(ref, waveNo, baseline, out(j));
  }
  return unmatched;
}
}  // namespace

std::vector<UnmatchedReference> MatchTilesAndRefSpectra(const FormatSettings& format,
                                                        const MosaicState& mosaic,
                                                        ReferenceLibrary& library) {
  if (library.RefSpec.empty() || mosaic.WaveNo.empty()) return {};
  // The reference's own members are filled through one record and moved back, so the
  // map grid and any other grid are resampled by the same code.
  std::vector<RefOnGridType> onGrid(library.RefSpec.size());
  for (std::size_t j = 0; j < library.RefSpec.size(); ++j)
    onGrid[j] = {{}, library.RefSpec[j].wLow, library.RefSpec[j].wHigh};
  auto unmatched = MatchAll(format, library, mosaic.WaveNo,
                            [&](std::uint32_t j) -> RefOnGridType& { return onGrid[j]; });
  for (std::size_t j = 0; j < library.RefSpec.size(); ++j) {
    RefSpecType& ref = library.RefSpec[j];
    ref.w.swap(onGrid[j].w);
    ref.wLow = onGrid[j].wLow;
    ref.wHigh = onGrid[j].wHigh;
  }
  return unmatched;
}

std::vector<UnmatchedReference> MatchRefSpectraToGrid(const FormatSettings& format,
                                                      const ReferenceLibrary& library,
                                                      const std::vector<float>& waveNo,
                                                      std::vector<RefOnGridType>& out) {
  out.assign(library.RefSpec.size(), RefOnGridType{});
  for (std::size_t j = 0; j < library.RefSpec.size(); ++j)
    out[j] = {{}, library.RefSpec[j].wLow, library.RefSpec[j].wHigh};
  if (library.RefSpec.empty() || waveNo.empty()) return {};
  return MatchAll(format, library, waveNo,
                  [&](std::uint32_t j) -> RefOnGridType& { return out[j]; });
}

std::string UnmatchedMessage(const ReferenceLibrary& library, const UnmatchedReference& u) {
  const std::string heading =
      u.Index < library.RefSpec.size() ? library.RefSpec[u.Index].Heading : std::string();
  return "Reference spectrum " + std::to_string(u.Index) + " '" + heading + "' " + u.Reason +
         " and is left out of the analysis";
}

}  // namespace pelora
