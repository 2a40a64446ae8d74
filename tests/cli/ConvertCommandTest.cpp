// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli convert on the real instrument files, then info on what it wrote.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;

class ConvertCommand : public ::testing::Test {
 public:
  TempDir dir;
  std::string Copy(const std::string& rel) {
    std::string to = dir / std::filesystem::path(rel).filename().string();
    std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/" + rel, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return to;
  }
  // The real library over the converted tiles: every pixel correlated, one probability file per
  // reference.
  void Analyze(const std::string& tiles) {
    Copy("library/mpx_atr_polymers.txt");
    CliRun r = Cli("analyze --library mpx_atr_polymers.txt --whole-range " + tiles);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PLA"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "Prob5.prp"));
  }
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet " + args);
  }
};

// The two 4 x 4 pieces of the real mosaic lie edge to edge: one map of 4 x 8 measured pixels
// (22 x 44 um), and the analysed pixels of a probability map are that one block, with no gap.
TEST_F(ConvertCommand, AgilentPiecesFormOneBlockWithNoGap) {
  Copy("agilent/5_Mosaic_agg1024_0000_0000.dmd");
  Copy("agilent/5_Mosaic_agg1024_0000_0001.dmd");
  Copy("agilent/5_mosaic_agg1024.hdr");
  CliRun r =
      Cli("convert agilent 5_Mosaic_agg1024_0000_0000.dmd 5_Mosaic_agg1024_0000_0001.dmd --fpa 16");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string tile = "5_Mosaic_agg1024_xy_0000_0000.spe";
  EXPECT_NE(r.out.find(tile + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Machine=Agilent\nFPAsize=16\nFPAresolution=5.500\n"), std::string::npos)
      << r.out;
  r = Cli("info " + tile);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("MosaicMaxM: 16\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MeasuredPixels: 4 x 8 (22 x 44 um)\n"), std::string::npos) << r.out;
  Copy("library/mpx_atr_polymers.txt");
  r =
      Cli("analyze --library mpx_atr_polymers.txt --whole-range --weights 1,0,0,1,0,0 "
          "--project a.ini " +
          tile);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Cli("probmap --project a.ini --ref 0 --csv p.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream csv(ReadBytes(dir / "p.csv"));
  std::string line;
  std::getline(csv, line);
  int analysed = 0, x0 = 99, x1 = -1, y0 = 99, y1 = -1;
  while (std::getline(csv, line)) {
    int x = 0, y = 0;
    double p = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%lf", &x, &y, &p), 3) << line;
    if (p <= 0) continue;
    ++analysed;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  EXPECT_EQ(analysed, 32);
  EXPECT_EQ(std::vector<int>({x0, x1, y0, y1}), std::vector<int>({0, 3, 0, 7}));
}

TEST_F(ConvertCommand, EnviWithBlanksInTheNameAsJson) {
  Copy("envi/CA small UF.hdr");
  Copy("envi/CA small UF.dat");
  CliRun r = Cli("convert envi 'CA small UF.hdr' 'CA small UF.dat' --fpa 16 --conv-mode A --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["tiles"].size(), 1u) << r.out;
  const std::string tile = j["tiles"][0];
  EXPECT_EQ(tile.substr(tile.size() - 28), "CA small UF_xy_0000_0000.spe") << r.out;
  EXPECT_EQ(j["machineData"]["Machine"], "Unknown ENVI") << r.out;
  EXPECT_EQ(j["machineData"]["FPAresolution"], 25.0) << r.out;
  r = Cli("info 'CA small UF_xy_0000_0000.spe'");
  ASSERT_EQ(r.status, 0) << r.err;
  Analyze("'CA small UF_xy_0000_0000.spe'");
}

TEST_F(ConvertCommand, PerkinElmerThenInfo) {
  Copy("perkinelmer/4x4_pixel_PE_image.fsm");
  CliRun r = Cli("convert perkinelmer 4x4_pixel_PE_image.fsm --fpa 16 --conv-mode A");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("SpectroscopyRawDataMode=%T\nSpectroscopyConvDataMode=A\n"),
            std::string::npos)
      << r.out;
  r = Cli("info 4x4_pixel_PE_image_xy_0000_0000.spe");
  ASSERT_EQ(r.status, 0) << r.err;
  Analyze("4x4_pixel_PE_image_xy_0000_0000.spe");
}

TEST_F(ConvertCommand, RefusalsAndUsage) {
  Copy("envi/CA small UF.hdr");
  CliRun r = Cli("convert envi 'CA small UF.hdr' --fpa 16");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("equal number of header files"), std::string::npos) << r.err;
  EXPECT_EQ(Cli("convert agilent x.dmd --fpa 48").status, 2);
  EXPECT_EQ(Cli("convert olympus x.dmd").status, 2);
  EXPECT_EQ(Cli("convert agilent x.dmd --raw-mode Q").status, 2);
  r = Cli("convert agilent nonumbers.dmd --fpa 16");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("nonumbers.dmd"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelora
