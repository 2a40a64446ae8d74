// SPDX-License-Identifier: GPL-3.0-or-later
// PELORA_KERNELS holds the correlation and the derivatives to a narrower instruction set
// than the processor's widest, for timing: the probability files are the same bytes
// whichever set ran them, on one thread and on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;

TEST(KernelChoice, EveryInstructionSetWritesTheSameProbabilityFiles) {
  test::TempDir dir;
  const std::string work = dir / "w";
  fs::create_directories(work);
  const std::vector<std::string> common = {"--quiet", "--settings", "u.usd"};
  std::vector<std::string> demo = common;
  demo.insert(demo.end(), {"demo-data", "--tiles", "2x2", "--fpa", "32", "--bands", "160", "s"});
  ASSERT_EQ(test::RunCli(work, demo), 0) << test::ReadBytes(work + "/err.txt");
  std::vector<std::string> tiles;
  for (const auto& e : fs::directory_iterator(work + "/s"))
    if (e.path().extension() == ".spe") tiles.push_back("s/" + e.path().filename().string());
  std::sort(tiles.begin(), tiles.end());

  std::vector<std::string> probs;
  for (const std::string threads : {"1", "3"})
    for (const std::string set : {"", "avx2", "baseline"}) {
      SCOPED_TRACE("PELORA_KERNELS=" + set + ", " + threads + " threads");
      const std::string stem = "k" + set + threads;
      std::vector<std::string> args = common;
      args.insert(args.end(), {"--threads", threads, "analyze", "--library",
                               "s/DemoReferenceSpectra.txt", "--project", "s/" + stem + ".ini"});
      args.insert(args.end(), tiles.begin(), tiles.end());
      ASSERT_EQ(test::RunCli(work, args, {"PELORA_KERNELS=" + set}), 0)
          << test::ReadBytes(work + "/err.txt");
      std::map<std::string, std::string> files;  // by name past the stem, in order
      for (const auto& e : fs::directory_iterator(work + "/s")) {
        const std::string name = e.path().filename().string();
        if (name.rfind(stem + "Prob", 0) == 0)
          files[name.substr(stem.size())] = test::ReadBytes(e.path().string());
      }
      std::string all;
      for (const auto& [name, bytes] : files) all += name + bytes;
      ASSERT_FALSE(all.empty());
      probs.push_back(all);
    }
  for (std::size_t r = 1; r < probs.size(); ++r) EXPECT_TRUE(probs[r] == probs[0]) << "run " << r;
}

}  // namespace
}  // namespace pelora
