// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The probability records of one tile written by threads of their own while the
// next tile is read and correlated; the files are shared out among the threads, as
// one thread copying into the page cache is slower than the correlation on all cores.
// At most one tile waits: memory stays bounded by two tiles' results whatever the
// size of the mosaic. Records go to the files they are given, in tile order, exactly
// as the analysis would write them itself.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Records.h"

namespace pelora {

class ProbRecordWriter {
 public:
  struct Target {
    std::size_t Slot = 0;  // position of the reference's records in the tile's results
    std::string Staged;    // the file the records are appended to
    std::string Shown;     // the name messages give
  };

  // Four threads write as fast as this program computes on a machine of 16 cores.
  static constexpr int kDefaultThreads = 4;
  // The threads for `files` files: the bytes to write grow with the files while the
  // correlation's cost per reference shrinks with the cores, so one thread per ten
  // files (four at 40 references), never more threads than files or than cores, and
  // never fewer than four while there are files for them.
  static int ThreadsFor(std::size_t files);
  // `lastTileThreads` (when more) write the last tile: nothing else is left to run then,
  // and the analysis waits for it.
  explicit ProbRecordWriter(int threads = kDefaultThreads, int lastTileThreads = 0);
  // Waits for the tile being written; an error it met is dropped (the caller is
  // already leaving, and whatever was staged is removed behind it).
  ~ProbRecordWriter();
  ProbRecordWriter(const ProbRecordWriter&) = delete;
  ProbRecordWriter& operator=(const ProbRecordWriter&) = delete;

  // Hands over tile `tile`'s results (slot-major, `pixels` entries a slot). Waits for
  // the tile before it, and throws the error that tile's writes met, if any.
  void Submit(TileScores&& results, std::size_t tile, std::size_t pixels,
              const std::vector<Target>& targets, bool last = false);
  // Waits until every tile handed over is written; throws the first error met.
  void Finish();

 private:
  void Run(int worker);
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool stop_ = false;
  int busy_ = 0;                  // threads still writing the tile handed over
  int writers_ = 1;               // threads that write the tile handed over
  int tileThreads_ = 1;           // threads that write a tile but the last
  std::uint64_t generation_ = 0;  // tiles handed over so far
  TileScores results_;
  std::size_t tile_ = 0, pixels_ = 0;
  std::vector<Target> targets_;
  std::exception_ptr error_;
  std::vector<std::thread> threads_;
};

}  // namespace pelora
