// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ProbScoreQueue.h"

#include <omp.h>

#include <algorithm>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"

namespace pelora {

int ProbScoreQueue::DefaultReaders() {
  // Beyond eight threads the page cache's copies gain nothing on the machines we have.
  constexpr int kMaxReaders = 8;
  return std::clamp(omp_get_max_threads(), 1, kMaxReaders);
}

ProbScoreQueue::ProbScoreQueue(const MosaicState& mosaic, AnalysisResults& analysis,
                               std::vector<std::uint32_t> refs, std::vector<float> thresholds,
                               const std::uint8_t* inside, int readers, std::size_t scoreBytes,
                               bool wholeRecords)
    : mosaic_(mosaic),
      analysis_(analysis),
      refs_(std::move(refs)),
      thresholds_(std::move(thresholds)),
      inside_(inside),
      wholeRecords_(wholeRecords),
      cells_(static_cast<std::size_t>(analysis.ProbMap.SizeX()) *
             static_cast<std::size_t>(analysis.ProbMap.SizeY())),
      done_(refs_.size(), 0),
      errors_(refs_.size()) {
  if (thresholds_.size() != refs_.size())
    throw RangeError(std::to_string(thresholds_.size()) + " thresholds for " +
                     std::to_string(refs_.size()) + " references");
  if (refs_.empty()) return;
  const int nx = analysis.ProbMap.SizeX(), ny = analysis.ProbMap.SizeY(), f = mosaic.FPAsize;
  std::vector<std::uint8_t> covered(cells_, 0);
  for (const TileType& tile : mosaic.FPAtiles) {
    if (f <= 0 || tile.iZero + f > nx || tile.jZero + f > ny) continue;  // the read names it
    for (int i = 0; i < f; ++i)
      std::fill_n(covered.data() + analysis.ProbMap.Index(tile.iZero + i, tile.jZero), f, 1);
  }
  const ProbabilityType* map = analysis.ProbMap.Data();
  for (std::size_t c = 0; c < cells_; ++c)
    if (!covered[c]) uncovered_.emplace_back(c, map[c].meanProb);

  const std::size_t mapBytes = std::max<std::size_t>(1, cells_ * sizeof(float));
  const std::size_t fit = std::clamp<std::size_t>(scoreBytes / mapBytes, 1, refs_.size());
  // Two maps a reader keep every reader busy while the caller works through the oldest;
  // with a single map there is nothing to read ahead into, and the caller reads itself.
  const std::size_t threads =
      readers > 1 && fit > 1 ? std::min({static_cast<std::size_t>(readers), fit, refs_.size()}) : 0;
  slots_.resize(threads == 0 ? 1 : std::min(fit, 2 * threads));
  try {
    for (std::size_t k = 0; k < threads; ++k) threads_.emplace_back([this] { Run(); });
  } catch (...) {
    Stop();
    throw;
  }
}

ProbScoreQueue::~ProbScoreQueue() {
  Stop();
}

void ProbScoreQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  claimable_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void ProbScoreQueue::Read(std::size_t position, Slot& slot, std::vector<std::uint8_t>& buffer) {
  constexpr std::size_t kBlock = ProbScores::kBlock;
  if (!slot.score) {
    // Made (and first touched) by a reader, not by the caller before the reading starts.
    slot.score = std::make_unique_for_overwrite<float[]>(cells_);
    slot.reaches.resize((cells_ + kBlock - 1) / kBlock);
  }
  const std::uint32_t ref = refs_[position];
  float* s = slot.score.get();
  if (position + 1 == refs_.size()) {
    // The last reference's whole entries stay in ProbMap for whoever looks at it next.
    LoadProbFile(mosaic_, analysis_, ref);
    const ProbabilityType* map = analysis_.ProbMap.Data();
    for (std::size_t c = 0; c < cells_; ++c) s[c] = map[c].meanProb;
  } else {
    for (const auto& [c, v] : uncovered_) s[c] = v;
    LoadProbScores(mosaic_, analysis_, ref, s, buffer, wholeRecords_);
  }
  const float threshold = thresholds_[position];
  for (std::size_t b = 0; b < slot.reaches.size(); ++b) {
    const std::size_t c0 = b * kBlock, c1 = std::min(c0 + kBlock, cells_);
    if (inside_ != nullptr)
      for (std::size_t c = c0; c < c1; ++c) s[c] = inside_[c] ? s[c] : 0.f;
    std::uint8_t reaches = 0;
    for (std::size_t c = c0; c < c1; ++c) reaches |= static_cast<std::uint8_t>(s[c] >= threshold);
    slot.reaches[b] = reaches;
  }
}

void ProbScoreQueue::Run() {
  std::vector<std::uint8_t> buffer;
  for (;;) {
    std::size_t position = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Position p reuses the slot of p - slots, which the caller must be done with.
      claimable_.wait(lock, [this] {
        return stop_ || claimed_ >= refs_.size() || claimed_ < released_ + slots_.size();
      });
      if (stop_ || claimed_ >= refs_.size()) return;
      position = claimed_++;
    }
    std::exception_ptr error;
    try {
      Read(position, slots_[position % slots_.size()], buffer);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_[position] = 1;
      errors_[position] = error;
    }
    ready_.notify_all();
  }
}

ProbScores ProbScoreQueue::Next() {
  const std::size_t position = consumed_;
  if (position >= refs_.size())
    throw RangeError("all " + std::to_string(refs_.size()) + " references' scores were handed out");
  Slot& slot = slots_[position % slots_.size()];
  if (threads_.empty()) {
    Read(position, slot, buffer_);
  } else {
    std::exception_ptr error;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      released_ = position;  // the slot handed out last is free again
      claimable_.notify_all();
      ready_.wait(lock, [&] { return done_[position] != 0; });
      error = errors_[position];
    }
    if (error) std::rethrow_exception(error);
  }
  ++consumed_;
  return {slot.score.get(), slot.reaches.data()};
}

}  // namespace pelora
