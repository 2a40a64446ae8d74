// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli library --copy-to and --save, and best-spectra, run as a script runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Records.h"
#include "library/RefSpecLoader.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::CliRun;

class LibraryCommand : public ::testing::Test {
 public:
  test::TempDir dir;
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet " + args);
  }
};

TEST_F(LibraryCommand, CopiesTheRealLibraryIntoAnotherMode) {
  std::string real = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  CliRun r = Cli("library --library '" + real + "' --copy-to copies/T --from A --to T");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string copy = dir.Path() + "copies/T/mpx_atr_polymers.txt";
  EXPECT_EQ(r.out, "copies/T/mpx_atr_polymers.txt\n");
  std::string text = test::ReadBytes(copy);
  EXPECT_EQ(text.rfind("SpectroscopyMode=T\t", 0), 0u);
  EXPECT_NE(text.find("\r\nMaterialGroup\tpe\tpe\tpp\tps\tpet\tpla\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n550.0\t0.9993877\t"), std::string::npos);  // 10^-0.000266
}

TEST_F(LibraryCommand, BadInputFailsWithoutACopy) {
  test::WriteBytes(dir / "bad.txt", "Wavenumber\tA\r\n1\toops\r\n");
  CliRun r = Cli("library --library bad.txt --copy-to out --from T --to A");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pelora-cli: error: 'bad.txt': line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "out/bad.txt"));

  test::WriteBytes(dir / "blocker", "x");
  test::WriteBytes(dir / "good.txt", "Wavenumber\tA\r\n1\t0.5\r\n");
  r = Cli("library --library good.txt --copy-to blocker/sub --from T --to A");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'blocker/sub': Directory could not be created"), std::string::npos)
      << r.err;

  EXPECT_EQ(Cli("library --library good.txt --copy-to out --from T --to R").status, 2);
  EXPECT_EQ(Cli("library --library missing.txt --copy-to out --from T --to A").status, 2);
}

const std::string kReal = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";

Workspace LoadBack(const std::string& path) {
  Workspace ws;
  TestHost host;
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  EXPECT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, path));
  return ws;
}

TEST_F(LibraryCommand, SavesEditedParametersAndMapSpectra) {
  CliRun r = Cli("library --library '" + kReal +
                 "' --set PP:t1=0.85 --set 2:density=0.97 --set 0:category=Natural "
                 "--set 'HDPE:name=HDPE b' --save edited.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "edited.txt\n");
  const std::string text = test::ReadBytes(dir / "edited.txt");
  EXPECT_NE(text.find("\r\n1.ProbThreshold\t0.7\t0.7\t0.85\t0.7\t0.7\t0.7\r\n"), std::string::npos);
  Workspace ws = LoadBack(dir / "edited.txt");
  ASSERT_EQ(ws.Library.RefSpectraCount, 6u);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[2].t[0], 0.85f);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[2].Density, 0.97f);
  EXPECT_FALSE(ws.Library.RefSpec[0].MP);
  EXPECT_EQ(ws.Library.RefSpec[1].Heading, "HDPE b");

  ASSERT_EQ(Cli("demo-data demo --tiles 1x1 --fpa 16 --bands 120").status, 0);
  r =
      Cli("library --library demo/DemoReferenceSpectra.txt --add-pixel 3,4 --add-pixel 15,15 "
          "--save with.txt demo/demo_xy_0000_0000.spe");
  ASSERT_EQ(r.status, 0) << r.err;
  Workspace back = LoadBack(dir / "with.txt");
  ASSERT_GE(back.Library.RefSpec.size(), 3u);
  EXPECT_EQ(back.Library.RefSpec[back.Library.RefSpec.size() - 2].Heading, "Map spectrum 3,4");
  EXPECT_EQ(back.Library.RefSpec.back().Heading, "Map spectrum 15,15");
  EXPECT_EQ(back.Library.RefSpec.back().WaveNoR.size(), 120u);
}

TEST_F(LibraryCommand, BadEditsWriteNothing) {
  struct Case {
    std::string args;
    int status;
    const char* err;
  } cases[] = {
      {"--set 9:t1=1", 1, "'9' names no reference"},
      {"--set PP:t1=abc", 1, "'abc'"},
      {"--set PP:size=1", 1, "'size' is no parameter"},
      {"--set PP:density=-1", 1, "must be 0 or more"},
      {"--add-pixel 1,1", 2, "needs the tiles"},
      {"--add-pixel 1", 2, "X,Y"},
  };
  for (const Case& c : cases) {
    CliRun r = Cli("library --library '" + kReal + "' " + c.args + " --save saved.txt");
    EXPECT_EQ(r.status, c.status) << c.args << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "saved.txt")) << c.args;
  }
  EXPECT_EQ(Cli("library --library '" + kReal + "' --set PP:t1=1").status, 2);
  EXPECT_EQ(Cli("library --library '" + kReal + "'").status, 2);
}

// Saved onto its own input, a library that the loader would refuse destroys the analyst's
// only copy: every value that could not be read back is refused as it enters.
TEST_F(LibraryCommand, ValuesThatCouldNotBeReadBackAreRefusedAndTheLibraryKept) {
  const std::string original = test::ReadBytes(kReal);
  test::WriteBytes(dir / "lib.txt", original);
  struct Case {
    const char* set;
    const char* err;
  } cases[] = {
      {"\"0:name=$(printf 'LD\nPE')\"", "holds a line feed"},
      {"\"0:name=$(printf 'LD\tPE')\"", "holds a tab"},
      {"\"0:name=$(printf 'LD\rPE')\"", "holds a carriage return"},
      {"0:name=", "is empty"},
      {"'0:name=   '", "is empty"},
      {"'0:name=PE 1.ProbThreshold'", "key text"},
      {"PP:t1=nan", "from 0 to 1"},
      {"PP:t2=inf", "from 0 to 1"},
      {"PP:t3=-inf", "from 0 to 1"},
      {"PP:t1=1.5", "from 0 to 1"},
      {"PP:t1=-0.1", "from 0 to 1"},
      {"PP:density=nan", "must be 0 or more"},
      {"PP:category=plastic", "MP or Natural"},
  };
  for (const Case& c : cases) {
    CliRun r = Cli("library --library lib.txt --set " + std::string(c.set) + " --save lib.txt");
    EXPECT_EQ(r.status, 1) << c.set << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.set << ": " << r.err;
    EXPECT_EQ(test::ReadBytes(dir / "lib.txt"), original) << c.set;
  }

  CliRun r =
      Cli("library --library lib.txt --set 0:name=HDPE --set PP:t3=1 --set 1:category=natural "
          "--save lib.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: reference 0 is named 'HDPE' like reference 1"), std::string::npos)
      << r.err;
  Workspace before = LoadBack(kReal), after = LoadBack(dir / "lib.txt");
  ASSERT_EQ(after.Library.RefSpec.size(), before.Library.RefSpec.size());
  before.Library.RefSpec[0].Heading = "HDPE";
  before.Library.RefSpec[2].t[2] = 1.f;
  before.Library.RefSpec[1].MP = false;
  for (std::size_t k = 0; k < before.Library.RefSpec.size(); ++k) {
    const auto &a = before.Library.RefSpec[k], &b = after.Library.RefSpec[k];
    EXPECT_EQ(b.Heading, a.Heading);
    EXPECT_EQ(b.Group, a.Group);
    EXPECT_EQ(b.t, a.t);
    EXPECT_EQ(b.MP, a.MP);
    EXPECT_EQ(b.Density, a.Density);
    EXPECT_EQ(b.c, a.c);
    EXPECT_EQ(b.r, a.r);
    EXPECT_EQ(b.WaveNoR, a.WaveNoR);
    ASSERT_EQ(b.wR.size(), a.wR.size());
    for (std::size_t p = 0; p < a.wR.size(); ++p)
      ASSERT_EQ(b.wR[p][0], a.wR[p][0]) << k << " " << p;
  }
}

// A pixel outside the mosaic and best spectra of a mosaic the noise analysis cannot take:
// one clear line each, and no advice that leads to a second error.
TEST_F(LibraryCommand, PixelsOutsideTheMosaicAndBestSpectraBelow128AreOneClearError) {
  ASSERT_EQ(Cli("demo-data demo --tiles 1x1 --fpa 16 --bands 120").status, 0);
  CliRun r =
      Cli("library --library demo/DemoReferenceSpectra.txt --add-pixel 99999,0 --save with.txt "
          "demo/demo_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "pelora-cli: error: --add-pixel 99999,0 lies in no tile of the mosaic\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "with.txt"));
  r = Cli("best-spectra --out best.txt demo/demo_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "pelora-cli: error: 'demo/demo_xy_0000_0000.spe': the best spectra need the noise "
            "analysis, which is defined for FPA size 128 only; this mosaic has FPA size 16\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "best.txt"));
}

TEST_F(LibraryCommand, BestSpectraAfterTheNoiseAnalysis) {
  ASSERT_EQ(Cli("demo-data demo --tiles 1x1 --fpa 128 --bands 150").status, 0);
  const std::string tile = "demo/demo_xy_0000_0000.spe";
  CliRun r = Cli("best-spectra --out best.txt " + tile);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("demo_xy_0000_0000.noi' is missing"), std::string::npos) << r.err;
  ASSERT_EQ(Cli("noise " + tile).status, 0);
  r = Cli("best-spectra --out best.txt --threshold 0.05 " + tile);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = test::ReadBytes(dir / "best.txt");
  EXPECT_EQ(text.rfind("i-pixel\tj-pixel\tPixel count\tSN-ratio\tWavenumber:\t", 0), 0u);
  EXPECT_NE(text.find("\tRaw spectrum\t"), std::string::npos);
  EXPECT_NE(r.out.find("best.txt\t"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pelora
