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

ProbScoreQueue::ProbScoreQueue(Workspace& ws, std::vector<std::uint32_t> refs, int readers,
                               std::size_t scoreBytes)
    : ws_(ws), refs_(std::move(refs)), done_(refs_.size(), 0), errors_(refs_.size()) {
  if (refs_.empty()) return;
  const int nx = ws.ProbMap.SizeX(), ny = ws.ProbMap.SizeY(), f = ws.FPAsize;
  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);

  std::vector<std::uint8_t> covered(cells, 0);
  for (const TileType& tile : ws.FPAtiles) {
    if (f <= 0 || tile.iZero + f > nx || tile.jZero + f > ny) continue;  // the read names it
    for (int i = 0; i < f; ++i)
      std::fill_n(covered.data() + ws.ProbMap.Index(tile.iZero + i, tile.jZero), f, 1);
  }
  const ProbabilityType* map = ws.ProbMap.Data();
  for (std::size_t c = 0; c < cells; ++c)
    if (!covered[c]) uncovered_.emplace_back(c, map[c].meanProb);

  const std::size_t mapBytes = std::max<std::size_t>(1, cells * sizeof(float));
  std::size_t slots = std::clamp<std::size_t>(scoreBytes / mapBytes, 1, refs_.size());
  // Two maps a reader keep every reader busy while the caller works through the oldest.
  if (readers > 1) slots = std::min(slots, 2 * static_cast<std::size_t>(readers));
  slots_.assign(slots, std::vector<float>(cells));
  // A single slot leaves nothing to read ahead into: the caller reads itself.
  const std::size_t threads =
      readers > 1 && slots > 1 ? std::min({static_cast<std::size_t>(readers), slots, refs_.size()})
                               : 0;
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

void ProbScoreQueue::Read(std::size_t position, std::vector<float>& scores,
                          std::vector<std::uint8_t>& buffer) {
  const std::uint32_t ref = refs_[position];
  float* s = scores.data();
  if (position + 1 == refs_.size()) {
    // The last reference's whole entries stay in ProbMap for whoever looks at it next.
    LoadProbFile(ws_, ref);
    const ProbabilityType* map = ws_.ProbMap.Data();
    for (std::size_t c = 0; c < scores.size(); ++c) s[c] = map[c].meanProb;
    return;
  }
  for (const auto& [c, v] : uncovered_) s[c] = v;
  LoadProbScores(ws_, ref, s, buffer);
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

const float* ProbScoreQueue::Next() {
  const std::size_t position = consumed_;
  if (position >= refs_.size())
    throw RangeError("all " + std::to_string(refs_.size()) + " references' scores were handed out");
  std::vector<float>& scores = slots_[position % slots_.size()];
  if (threads_.empty()) {
    Read(position, scores, buffer_);
    ++consumed_;
    return scores.data();
  }
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    released_ = position;  // the slot handed out last is free again
    claimable_.notify_all();
    ready_.wait(lock, [&] { return done_[position] != 0; });
    error = errors_[position];
  }
  ++consumed_;
  if (error) std::rethrow_exception(error);
  return scores.data();
}

}  // namespace pelora
