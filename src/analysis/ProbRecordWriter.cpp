// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ProbRecordWriter.h"

#include <algorithm>
#include <utility>

#include "analysis/ProbabilityFile.h"
#include "core/TempFiles.h"

namespace pelora {

int ProbRecordWriter::ThreadsFor(std::size_t files) {
  constexpr std::size_t kFilesPerThread = 10;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t wanted = (files + kFilesPerThread - 1) / kFilesPerThread;
  const std::size_t least = std::min<std::size_t>(files, kDefaultThreads);
  return static_cast<int>(
      std::max<std::size_t>(1, std::clamp(wanted, least, std::max(least, cores))));
}

ProbRecordWriter::ProbRecordWriter(int threads, int lastTileThreads) {
  tileThreads_ = std::max(1, threads);
  const int n = std::max(tileThreads_, lastTileThreads);
  threads_.reserve(static_cast<std::size_t>(n));
  for (int w = 0; w < n; ++w) threads_.emplace_back([this, w] { Run(w); });
}

ProbRecordWriter::~ProbRecordWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ProbRecordWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  idle_.wait(lock, [this] { return busy_ == 0; });
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void ProbRecordWriter::Submit(TileScores&& results, std::size_t tile, std::size_t pixels,
                              const std::vector<Target>& targets, bool last) {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
  // The buffer the threads are done with goes back to the caller for the next tile.
  std::swap(results_, results);
  tile_ = tile;
  pixels_ = pixels;
  targets_ = targets;
  writers_ = last ? static_cast<int>(threads_.size()) : tileThreads_;
  busy_ = static_cast<int>(threads_.size());
  ++generation_;
  lock.unlock();
  wake_.notify_all();
}

void ProbRecordWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
}

void ProbRecordWriter::Run(int worker) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return generation_ != seen || stop_; });
    // A tile handed over is written even when a stop follows: Finish waits for it.
    if (generation_ == seen) return;
    seen = generation_;
    const int workers = writers_;
    lock.unlock();
    // Each file is one thread's within a tile, and a tile is handed over once the one
    // before is written, so its records stay in tile order; buffered writes to different
    // files run side by side in the kernel.
    std::exception_ptr error;
    try {
      // A slot's entries are its record's bytes (see Records.h).
      // A thread beyond the tile's writers has nothing of it.
      for (std::size_t k = static_cast<std::size_t>(worker);
           worker < workers && k < targets_.size(); k += static_cast<std::size_t>(workers)) {
        const Target& t = targets_[k];
        AppendToFile(t.Staged, results_.data() + t.Slot * pixels_, pixels_ * kProbabilityRecordSize,
                     tile_ == 0, t.Shown);
      }
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error && !error_) error_ = error;
    if (--busy_ == 0) idle_.notify_all();
  }
}

}  // namespace pelora
