// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ProbRecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "support/LinuxOnly.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

// Results of one tile for two slots of 4 pixels, each entry telling tile, slot and pixel apart.
TileScores TileResults(std::size_t tile) {
  TileScores r(2 * 4, ProbabilityType{});
  for (std::size_t k = 0; k < r.size(); ++k) {
    r[k].meanProb = static_cast<float>(100 * tile + k);
    r[k].rPearson[1][2] = 0.5f + static_cast<float>(k);
  }
  return r;
}

std::string RecordOf(std::size_t tile, std::size_t slot) {
  const auto all = TileResults(tile);
  const std::vector<ProbabilityType> slice(all.begin() + static_cast<std::ptrdiff_t>(slot * 4),
                                           all.begin() + static_cast<std::ptrdiff_t>(slot * 4 + 4));
  const auto bytes = EncodeProbTile(slice);
  return std::string(bytes.begin(), bytes.end());
}

// The records land in tile order, each slot in its own file, the first tile replacing
// what the file held; the buffer handed back is the caller's to fill again. The last tile
// may go to more threads than the others, which then share the files out anew.
TEST(ProbRecordWriter, WritesEverySlotInTileOrder) {
  struct Case {
    int threads, lastTileThreads;
  } cases[] = {{1, 0}, {2, 0}, {4, 0}, {1, 2}, {1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.lastTileThreads << " last");
    test::TempDir dir;
    const std::string a = dir / "a.part", b = dir / "b.part";
    test::WriteBytes(a, "left over from an earlier run");
    {
      ProbRecordWriter writer(c.threads, c.lastTileThreads);
      // Slot 1 to the first file: the targets, not the slot order, choose the file.
      const std::vector<ProbRecordWriter::Target> targets{{1, a, "A.prp"}, {0, b, "B.prp"}};
      for (std::size_t tile = 0; tile < 3; ++tile) {
        TileScores results = TileResults(tile);
        writer.Submit(std::move(results), tile, 4, targets, tile == 2);
      }
      writer.Finish();
    }
    EXPECT_EQ(test::ReadBytes(a), RecordOf(0, 1) + RecordOf(1, 1) + RecordOf(2, 1));
    EXPECT_EQ(test::ReadBytes(b), RecordOf(0, 0) + RecordOf(1, 0) + RecordOf(2, 0));
  }
}

// A write that fails is reported to the caller, naming the file, at the latest by Finish.
TEST(ProbRecordWriter, AFailedWriteReachesTheCallerNamingTheFile) {
  PELORA_NEEDS_LINUX("/dev/full");
  ProbRecordWriter writer;
  const std::vector<ProbRecordWriter::Target> targets{{0, "/dev/full", "Prob0.prp"}};
  std::string message;
  try {
    writer.Submit(TileResults(0), 1, 4, targets);
    writer.Finish();
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("Prob0.prp"), std::string::npos) << message;
  writer.Finish();  // reported once: the writer carries on
}

// The writers grow with the files to write: four up to 40 files, then one per ten up to
// the cores; never more threads than files, and never none.
TEST(ProbRecordWriter, ThreadsGrowWithTheFiles) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct Case {
    std::size_t files;
    int threads;
  } cases[] = {{0, 1},
               {1, 1},
               {3, 3},
               {4, 4},
               {40, 4},
               {41, std::min(5, std::max(4, cores))},
               {200, std::min(20, std::max(4, cores))}};
  for (const Case& c : cases)
    EXPECT_EQ(ProbRecordWriter::ThreadsFor(c.files), c.threads) << c.files << " files";
}

}  // namespace
}  // namespace pelora
