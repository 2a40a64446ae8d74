#include "analysis/ProbRecordWriter.h"

#include <utility>

#include "analysis/ProbabilityFile.h"
#include "core/TempFiles.h"

namespace pelora {

ProbRecordWriter::ProbRecordWriter() : thread_([this] { Run(); }) {}

ProbRecordWriter::~ProbRecordWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ProbRecordWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  idle_.wait(lock, [this] { return !pending_; });
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void ProbRecordWriter::Submit(std::vector<ProbabilityType>&& results, std::size_t tile,
                              std::size_t pixels, const std::vector<Target>& targets) {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
  // The buffer the thread is done with goes back to the caller for the next tile.
  std::swap(results_, results);
  tile_ = tile;
  pixels_ = pixels;
  targets_ = targets;
  pending_ = true;
  lock.unlock();
  wake_.notify_one();
}

void ProbRecordWriter::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  WaitIdle(lock);
}

void ProbRecordWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    // A tile handed over is written even when a stop follows: Finish waits for it.
    if (!pending_) return;
    lock.unlock();
    std::exception_ptr error;
    try {
      // A slot's entries are its record's bytes (see Records.h).
      for (const Target& t : targets_)
        AppendToFile(t.Staged, results_.data() + t.Slot * pixels_, pixels_ * kProbabilityRecordSize,
                     tile_ == 0, t.Shown);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    error_ = error;
    pending_ = false;
    idle_.notify_all();
  }
}

}  // namespace pelora
