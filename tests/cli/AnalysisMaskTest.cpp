#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace pelora {
namespace {

struct CliRun {
  int status;
  std::string err;
};

// The real ENVI cube: its default overview band (200, 2260 cm⁻¹) lies in the CO2 band,
// where most pixels hold no absorbance above 0. The analysis says how many pixels the
// mask left out, warns when it is most of them, and takes another band when asked.
TEST(AnalysisMask, CountedWarnedAndChosen) {
  test::TempDir dir;
  for (const char* f : {"CA small UF.hdr", "CA small UF.dat"})
    std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/envi/" + f, dir / f);
  const std::string library = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  auto cli = [&](const std::string& args) {
    const std::string cmd = "cd '" + dir.Path() + "' && '" PELORA_CLI "' --settings u.usd " + args +
                            " >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    return CliRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, test::ReadBytes(dir / "err.txt")};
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
      {"", 0, "analysed 52 of 256 covered pixels; the overview mask (band 200 at 2260", true},
      {"--overview-band 60 ", 0, "analysed 116 of 256 covered pixels; the overview mask (band 60",
       true},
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

}  // namespace
}  // namespace pelora
