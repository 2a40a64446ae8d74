// SPDX-License-Identifier: GPL-3.0-or-later
// pelora-cli match, noise, convert-mode and the Bruker conversion, run as a script runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "core/Paths.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::WriteFloats;

class SingleSpectrumCommands : public ::testing::Test {
 public:
  TempDir dir;
  const std::string real = PELORA_REAL_DATA;
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  // A tile of FPA size `edge` whose bands lie at 2090 + 10 b, so the noise window 2100 ... 2210
  // fits.
  void WriteTile(const std::string& name, int edge, int bands) {
    std::vector<float> v, w;
    for (int b = 0; b < bands; ++b) {
      w.push_back(2090.f + 10.f * b);
      for (int k = 0; k < edge * edge; ++k)
        v.push_back(0.5f + 0.001f * b + ((b * 3 + k) % 7) * 1e-4f);
    }
    WriteFloats(dir / name, v);
    WriteFloats(ChangeExtension(dir / name, "wno"), w);
    WriteBytes(dir / "MachineTypeData.ini",
               "Machine=Agilent\r\nFPAsize=" + std::to_string(edge) +
                   "\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode="
                   "T\r\nSpectroscopyConvDataMode=T\r\n");
  }
};

TEST_F(SingleSpectrumCommands, MatchRanksTheRealQueryAndExports) {
  CliRun r = Cli("match '" + real + "/spectra/mpx_PS_atr.csv' --library '" + real +
                 "/library/mpx_atr_polymers.txt' --out res.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 21), "ps  (PS) - Score: 0.9") << r.out;
  auto exported = ReadBytes(dir / "res.csv");
  EXPECT_EQ(exported.substr(0, 20), "Spectrum file name: ");
  EXPECT_NE(exported.find("\r\n\r\nps,PS,0.9"), std::string::npos) << exported;

  r = Cli("match '" + real + "/jcamp/SBO.jdx' --library '" + real +
          "/library/mpx_atr_polymers.txt' --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto ranking = nlohmann::json::parse(r.out);
  EXPECT_TRUE(ranking["spectrum"].is_string());
  ASSERT_GE(ranking["results"].size(), 6u);
  EXPECT_EQ(ranking["results"][5]["rank"], 6);
}

TEST_F(SingleSpectrumCommands, MatchOfABadSpectrumFailsNamingTheFile) {
  WriteBytes(dir / "q.csv", "cm-1,A\n1000,0.1\n1002,zz\n");
  CliRun r = Cli("match q.csv --library '" + real + "/library/mpx_atr_polymers.txt' --out res.csv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pelora-cli: error: "), std::string::npos);
  EXPECT_NE(r.err.find("q.csv': line 3"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "res.csv"));
  WriteBytes(dir / "q.txt", "x");
  r = Cli("match q.txt --library '" + real + "/library/mpx_atr_polymers.txt'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--format"), std::string::npos) << r.err;
}

TEST_F(SingleSpectrumCommands, NoiseWritesTheFilesAndTheMap) {
  WriteTile("s_xy_0000_0000.spe", 128, 14);
  CliRun r = Cli("noise s_xy_0000_0000.spe --png sn.png");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "s_xy_0000_0000.noi\n");
  EXPECT_EQ(ReadBytes(dir / "s_xy_0000_0000.noi").size(), 393216u);
  EXPECT_EQ(ReadBytes(dir / "sn.png").substr(1, 3), "PNG");
}

TEST_F(SingleSpectrumCommands, NoiseRefusesOtherFpaSizesBeforeWriting) {
  WriteTile("s_xy_0000_0000.spe", 16, 14);
  CliRun r = Cli("noise s_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("FPA size 128 only"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "s_xy_0000_0000.noi"));
}

TEST_F(SingleSpectrumCommands, ConvertModeWritesANewDirectory) {
  WriteTile("s_xy_0000_0000.spe", 16, 3);
  CliRun r = Cli("convert-mode --from T --to A --out conv/A s_xy_0000_0000.spe");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir / "conv/A/s_xy_0000_0000.spe\n");
  EXPECT_EQ(
      ReadBytes(dir / "conv/A/MachineTypeData.ini"),
      "Machine=Agilent\r\nFPAsize=16\r\nFPAresolution=5.500\r\nSpectroscopyRawDataMode=A\r\n");
  r = Cli("info conv/A/s_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 0) << r.err;
  r = Cli("convert-mode --from T --to A --out . s_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("folder of the source tiles"), std::string::npos) << r.err;
}

TEST_F(SingleSpectrumCommands, BrukerTilesConvertAndLoad) {
  std::string tile =
      "##$MAP_POINTS_IN_X=16\n##$MAP_DELTA_X=10\n##$MAP_DELTA_Y=10\n##YUNITS=ABSORBANCE\n"
      "##FIRSTX=1000\n##LASTX=1018\n##DELTAX=2\n##NPOINTS=10\n";
  for (int p = 0; p < 256; ++p) {
    tile += "##YFACTOR=0.01\n##XYDATA=(X++(Y..Y))\n1000";
    for (int q = 0; q < 10; ++q) tile += " " + std::to_string((p * 7 + q * q) % 50);
    tile += "\n##END=\n";
  }
  WriteBytes(dir / "b_0_0.dx", tile);
  WriteBytes(dir / "b_1_0.dx", tile);
  CliRun r = Cli("convert bruker b_0_0.dx b_1_0.dx");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("b_1_0_xy_0001_0000.spe"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Machine=Bruker"), std::string::npos) << r.out;
  r = Cli("info b_0_0_xy_0000_0000.spe b_1_0_xy_0001_0000.spe");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("32"), std::string::npos) << r.out;

  r = Cli("analyze --library '" + real +
          "/library/mpx_atr_polymers.txt' --whole-range b_0_0_xy_0000_0000.spe "
          "b_1_0_xy_0001_0000.spe");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir / "Prob5.prp").size(), 2u * 256 * 52);

  WriteBytes(dir / "c_0_0.dx", tile.substr(0, tile.size() - 8));
  r = Cli("convert bruker c_0_0.dx --out-dir c");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("c_0_0.dx': pixel spectrum 256 of 256 ends without"), std::string::npos)
      << r.err;
}

TEST_F(SingleSpectrumCommands, NicoletSpectraRegroupIntoBrukerTiles) {
  for (int k = 1; k <= 4; ++k)
    WriteBytes(
        dir / ("sbo000" + std::to_string(k) + ".jdx"),
        "##TITLE=point\r\n##YUNITS=TRANSMITTANCE\r\n##FIRSTX=1000\r\n##LASTX=1010\r\n##DELTAX=2\r\n"
        "##NPOINTS=6\r\n##YFACTOR=0.001\r\n##XYDATA=(X++(Y..Y))\r\n1000 " +
            std::to_string(k) + " 2 3\r\n1006 4 5 6\r\n##END=\r\n");
  WriteBytes(dir / "map.txt",
             "First map location: 0, 0\r\nLast map location: 25, 25\r\nMapping stage step: 25 "
             "micrometers\r\nTile name: nic\r\n");
  CliRun r = Cli("convert nicolet map.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir / "nic_0000_0000.dx\n");
  r = Cli("convert bruker nic_0000_0000.dx --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto machine = nlohmann::json::parse(r.out)["machineData"];
  EXPECT_EQ(machine["FPAsize"], 64) << r.out;
  EXPECT_EQ(machine["FPAresolution"], 25.0) << r.out;
  r = Cli("info nic_0000_0000_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1010"), std::string::npos) << r.out;

  WriteBytes(dir / "map.txt",
             "First map location: 0, 0\r\nLast map location: 50, 25\r\nMapping stage step: 25 "
             "micrometers\r\nTile name: nic\r\n");
  r = Cli("convert nicolet map.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("map point 5 of 6 is missing"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelora
