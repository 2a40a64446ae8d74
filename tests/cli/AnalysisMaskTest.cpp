// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

// The real ENVI cube: its default overview band (200, 2260 cm⁻¹) lies in the CO2 band,
// where most pixels hold no absorbance above 0. The analysis says how many pixels the
// mask left out, warns when it is most of them, and takes another band when asked.
TEST(AnalysisMask, CountedWarnedAndChosen) {
  test::TempDir dir;
  for (const char* f : {"CA small UF.hdr", "CA small UF.dat"})
    std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/envi/" + f, dir / f);
  const std::string library = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  auto cli = [&](const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--settings u.usd " + args);
  };
  ASSERT_EQ(cli("convert envi 'CA small UF.hdr' 'CA small UF.dat' --fpa 16 --conv-mode A").status,
            0);
  const std::string tile = "'CA small UF_xy_0000_0000.spe'";
  struct Case {
    std::string band;
    int status;
    std::string says;
    bool warns;
  };
  const std::vector<Case> cases = {
      // 16 x 13 pixels in a 16 x 16 tile: the 48 empty cells are not counted.
      {"", 0, "analysed 52 of 208 covered pixels; the overview mask (band 200 at 2260", true},
      {"--overview-band 60 ", 0, "analysed 116 of 208 covered pixels; the overview mask (band 60",
       false},
      {"--overview-band 427 ", 1, "--overview-band: band 427 does not exist; the tiles hold 427",
       false},
  };
  for (const Case& c : cases) {
    const CliRun r = cli("analyze --library '" + library + "' " + c.band + tile);
    EXPECT_EQ(r.status, c.status) << c.band << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.band << r.err;
    EXPECT_EQ(r.err.find("warning: the overview mask") != std::string::npos, c.warns)
        << c.band << r.err;
  }
}

// The real Agilent pieces of 4 x 4 pixels lie in one tile of 16 x 16: only the 32 measured
// pixels are covered, and none of them is masked, so there is no warning.
TEST(AnalysisMask, EmptyCellsOfSmallTilesAreNotCovered) {
  test::TempDir dir;
  for (const char* f :
       {"5_Mosaic_agg1024_0000_0000.dmd", "5_Mosaic_agg1024_0000_0001.dmd", "5_mosaic_agg1024.hdr"})
    std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/agilent/" + f, dir / f);
  const std::string library = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  auto cli = [&](const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--settings u.usd " + args);
  };
  const CliRun converted =
      cli("convert agilent 5_Mosaic_agg1024_0000_0000.dmd 5_Mosaic_agg1024_0000_0001.dmd");
  ASSERT_EQ(converted.status, 0) << converted.err;
  const CliRun analysed = cli("analyze --library '" + library +
                              "' --whole-range --weights 1,0,0,1,0,0 --json "
                              "5_Mosaic_agg1024_xy_0000_0000.spe");
  const std::string &err = analysed.err, &out = analysed.out;
  ASSERT_EQ(analysed.status, 0) << err;
  EXPECT_NE(err.find("analysed 32 of 32 covered pixels"), std::string::npos) << err;
  EXPECT_EQ(err.find("warning: the overview mask"), std::string::npos) << err;
  EXPECT_NE(out.find("\"covered_pixels\":32"), std::string::npos) << out;
}

// A project made with names relative to its own folder is found from anywhere; tiles
// that moved elsewhere are named when missing and found again with --tile-dir, once their
// .wno files are there too.
TEST(ProjectPaths, RelativeNamesAndMovedTiles) {
  test::TempDir dir;
  auto sh = [&](const std::string& cd, const std::string& args) {
    return test::RunCliLine(dir.Path() + cd, PELORA_CLI, "--quiet --settings u.usd " + args);
  };
  ASSERT_EQ(sh("", "demo-data --tiles 2x1 --fpa 16 --bands 120 an").status, 0);
  const std::string tiles = "demo_xy_0000_0000.spe demo_xy_0001_0000.spe";
  ASSERT_EQ(
      sh("/an", "analyze --library DemoReferenceSpectra.txt --project rel.ini " + tiles).status, 0);
  CliRun r = sh("", "detect --project an/rel.ini --csv r.csv");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "r.csv"));

  std::filesystem::create_directories(dir / "elsewhere");
  for (const char* f : {"demo_xy_0000_0000.spe", "demo_xy_0001_0000.spe", "MachineTypeData.ini"})
    std::filesystem::rename(dir / (std::string("an/") + f), dir / (std::string("elsewhere/") + f));
  // The .wno files left behind: the first missing one is named.
  r = sh("", "detect --project an/rel.ini --tile-dir elsewhere --csv r2.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("elsewhere/demo_xy_0000_0000.wno': is missing"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "r2.csv"));
  for (const char* f : {"demo_xy_0000_0000.wno", "demo_xy_0001_0000.wno"})
    std::filesystem::rename(dir / (std::string("an/") + f), dir / (std::string("elsewhere/") + f));
  r = sh("", "detect --project an/rel.ini --csv r2.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("an/demo_xy_0001_0000.spe"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--tile-dir"), std::string::npos) << r.err;
  r = sh("", "detect --project an/rel.ini --tile-dir elsewhere --csv r2.csv");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "r2.csv"));
}

}  // namespace
}  // namespace pelora
