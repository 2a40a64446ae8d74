// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scores (meanProb) of a list of references, read from their probability files by
// a few threads ahead of the caller and handed to it one reference at a time, in the
// list's order. Reading dominates the max-fit pass, and one thread copying out of the
// page cache is far slower than the disk cache can deliver; the caller still takes
// the references in order, so its result is the same for any number of readers. The
// readers also clear the pixels outside the field and mark the runs of pixels that
// reach the reference's threshold, so the caller looks only at those. Score maps (a
// float a pixel) take at most kScoreBytes together, so memory stays bounded whatever
// the number of references.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/Workspace.h"

namespace pelora {

// One reference's scores as the max-fit pass sees them.
struct ProbScores {
  // A map of ProbMap's extent, indexed as ProbMap; 0 outside the field.
  const float* Score = nullptr;
  // Per run of kBlock pixels: 1 when one of them reaches the reference's threshold.
  const std::uint8_t* Reaches = nullptr;
  static constexpr std::size_t kBlock = 64;
};

class ProbScoreQueue {
 public:
  // The readers of a queue on this thread: one (the caller itself) when OpenMP is
  // given a single thread, otherwise that many threads up to eight.
  static int DefaultReaders();
  // What the score maps of a queue may take together.
  static constexpr std::size_t kScoreBytes = std::size_t{32} << 20;

  // Starts reading `refs` (indices into ProbFiles), thresholds[k] being refs[k]'s.
  // `inside` (nullptr: no field) marks the pixels inside the field, a map of ProbMap's
  // extent. The last reference is read whole into ProbMap and ProbTile, as
  // LoadProbFile leaves them; nothing else is written, and the files, tiles and
  // map extent must not change while the queue lives. readers <= 1 reads on the
  // caller's thread inside Next. `wholeRecords` checks every value of the records read,
  // not only the scores (see LoadProbScores).
  ProbScoreQueue(const MosaicState& mosaic, AnalysisResults& analysis,
                 std::vector<std::uint32_t> refs, std::vector<float> thresholds,
                 const std::uint8_t* inside, int readers = DefaultReaders(),
                 std::size_t scoreBytes = kScoreBytes, bool wholeRecords = false);
  // Stops the readers after the files they are reading; errors they meet are dropped.
  ~ProbScoreQueue();
  ProbScoreQueue(const ProbScoreQueue&) = delete;
  ProbScoreQueue& operator=(const ProbScoreQueue&) = delete;

  // The next reference's scores, valid until the next call. Waits for its reader and
  // throws the error its file met (the message of LoadProbFile). At most refs.size()
  // calls.
  ProbScores Next();

 private:
  struct Slot {
    std::unique_ptr<float[]> score;  // made by the first reader to use the slot
    std::vector<std::uint8_t> reaches;
  };
  void Read(std::size_t position, Slot& slot, std::vector<std::uint8_t>& buffer);
  void Run();
  void Stop();

  const MosaicState& mosaic_;
  AnalysisResults& analysis_;
  const std::vector<std::uint32_t> refs_;
  const std::vector<float> thresholds_;
  const std::uint8_t* const inside_;
  const bool wholeRecords_;
  const std::size_t cells_;
  // Pixels no tile covers: their scores are what ProbMap held there when the queue
  // was made, as a reference's load leaves them untouched.
  std::vector<std::pair<std::size_t, float>> uncovered_;
  std::vector<Slot> slots_;           // position p is read into slot p % size
  std::vector<std::uint8_t> buffer_;  // the caller's, when it reads itself

  std::mutex mutex_;
  std::condition_variable claimable_, ready_;
  bool stop_ = false;
  std::size_t claimed_ = 0;   // positions handed to readers
  std::size_t released_ = 0;  // positions whose slot the caller is done with
  std::size_t consumed_ = 0;  // positions Next has returned
  std::vector<char> done_;    // per position: read (or failed)
  std::vector<std::exception_ptr> errors_;
  std::vector<std::thread> threads_;
};

}  // namespace pelora
