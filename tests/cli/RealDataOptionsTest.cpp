// SPDX-License-Identifier: GPL-3.0-or-later
// The real instrument files with options that contradict them, and what the command line
// says about what it used: each mismatch is refused with its message and status, or taken
// when forced; the machine data names where each value came from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/TextFile.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const std::string kReal = PELORA_REAL_DATA;
const std::string kLibrary = "'" + kReal + "/library/mpx_atr_polymers.txt'";
const std::string kAgilentTiles = "5_Mosaic_agg1024_0000_0000.dmd 5_Mosaic_agg1024_0000_0001.dmd";

class RealDataOptions : public ::testing::Test {
 public:
  TempDir dir;
  void Copy(const std::string& rel, const std::string& into = "") {
    std::filesystem::create_directories(dir / into);
    const std::string to = dir / (into + std::filesystem::path(rel).filename().string());
    std::filesystem::copy_file(kReal + "/" + rel, to);
    std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  void CopyAgilent(const std::string& into = "") {
    for (const char* f : {"5_Mosaic_agg1024_0000_0000.dmd", "5_Mosaic_agg1024_0000_0001.dmd"})
      Copy(std::string("agilent/") + f, into);
  }
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--settings u.usd " + args);
  }
};

TEST_F(RealDataOptions, MismatchesAreRefusedOrForced) {
  Copy("perkinelmer/4x4_pixel_PE_image.fsm");
  CopyAgilent();
  Copy("agilent/5_mosaic_agg1024.hdr");
  CopyAgilent("nohdr/");
  Copy("envi/CA small UF.hdr", "nohdr/");
  struct Case {
    std::string args;
    int status;
    std::string says;  // in stderr when refused, in stdout otherwise
  };
  const std::vector<Case> cases = {
      // The .fsm header says %T.
      {"convert perkinelmer 4x4_pixel_PE_image.fsm --raw-mode A", 1,
       "4x4_pixel_PE_image.fsm': the file states its values are %T, but --raw-mode gives A; "
       "leave --raw-mode out to convert them as %T, or add --force-mode to read them as A"},
      {"convert perkinelmer 4x4_pixel_PE_image.fsm --raw-mode A --force-mode", 0,
       "SpectroscopyRawDataMode=A\n"},
      {"convert perkinelmer 4x4_pixel_PE_image.fsm --raw-mode %T", 0,
       "SpectroscopyRawDataMode=%T\n"},
      // 4 x 4 pixels: FPA size 16 is proposed, over an earlier run's 64; --fpa is still taken.
      {"convert perkinelmer 4x4_pixel_PE_image.fsm --fpa 64", 0, "FPAsize=64\n"},
      {"convert perkinelmer 4x4_pixel_PE_image.fsm", 0, "FPAsize=16\n"},
      // The library's mode line says A.
      {"library --library " + kLibrary + " --copy-to t --from T --to A", 1,
       "mpx_atr_polymers.txt': its mode line says its values are A, but --from gives T; give "
       "--from A, or add --force-mode to read them as T"},
      {"library --library " + kLibrary + " --copy-to t --from T --to A --force-mode", 0,
       "t/mpx_atr_polymers.txt"},
      // The folder's machine data is the PerkinElmer image's: the Agilent tiles go elsewhere.
      {"convert agilent " + kAgilentTiles, 1,
       "MachineTypeData.ini': describes the tiles '4x4_pixel_PE_image_xy_0000_0000.spe' of "
       "another conversion"},
      // The .dmd headers give 4 x 4 pixels: FPA size 16 holds the 4 x 8 image they form; at 128
      // they lie in one tile all the same, edge to edge.
      {"convert agilent " + kAgilentTiles + " --fpa 128 --out-dir ag", 0, "FPAsize=128\n"},
      {"convert agilent " + kAgilentTiles + " --out-dir ag", 0, "FPAsize=16\n"},
      // The folder's only header is taken, and it is an ENVI header: its list is named.
      {"convert agilent nohdr/5_Mosaic_agg1024_0000_0000.dmd nohdr/5_Mosaic_agg1024_0000_0001.dmd",
       1, "nohdr/CA small UF.hdr': the wavelength list holds fewer than two wavenumbers"},
      // The .jdx names its values transmittance.
      {"match '" + kReal + "/jcamp/SBO.jdx' --library " + kLibrary + " --mode A", 1,
       "SBO.jdx': the file states its values are T, but --mode gives A; give --mode T, or add "
       "--force-mode to read them as A"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.says), std::string::npos) << c.args << "\n"
                                                                               << r.out << r.err;
  }
}

// A transmittance spectrum made from the real PP query, matched with --mode T, is converted
// into the library's absorbance first and ranks as the absorbance query does.
TEST_F(RealDataOptions, MatchConvertsTheQueryIntoTheLibrarysMode) {
  std::string text = "cm-1,T\n";
  const auto lines = ReadTextLines(kReal + "/spectra/mpx_PP_atr.csv");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto comma = lines[k].find(',');
    if (comma == std::string::npos) continue;
    const double a = std::stod(lines[k].substr(comma + 1));
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", std::pow(10.0, -a));
    text += lines[k].substr(0, comma) + "," + value + "\n";
  }
  WriteBytes(dir / "pp_T.csv", text);
  const CliRun asAbsorbance =
      Cli("match '" + kReal + "/spectra/mpx_PP_atr.csv' --library " + kLibrary);
  ASSERT_EQ(asAbsorbance.status, 0) << asAbsorbance.err;
  ASSERT_EQ(asAbsorbance.out.substr(0, 4), "pp  ") << asAbsorbance.out;
  const CliRun converted = Cli("match pp_T.csv --library " + kLibrary + " --mode T");
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.out, asAbsorbance.out);
  const CliRun asRead = Cli("match pp_T.csv --library " + kLibrary);
  ASSERT_EQ(asRead.status, 0) << asRead.err;
  EXPECT_NE(asRead.out, asAbsorbance.out);
}

// Where each machine data value came from, and an earlier ENVI run's file beside Agilent
// tiles not used: its pixel size of 1 µm is not the Agilent's 5.5.
TEST_F(RealDataOptions, MachineDataSaysWhereEachValueCameFrom) {
  CopyAgilent();
  Copy("agilent/5_mosaic_agg1024.hdr");
  WriteBytes(dir / "MachineTypeData.ini",
             "Machine=Unknown ENVI\r\nFPAsize=128\r\nFPAresolution=1.000\r\n"
             "SpectroscopyRawDataMode=A\r\nSpectroscopyConvDataMode=A\r\nMaxNtiles=0\r\n");
  CliRun r = Cli("convert agilent " + kAgilentTiles + " --conv-mode T --json");
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["machineData"]["FPAresolution"], 5.5) << r.out;
  EXPECT_EQ(j["machine_data_sources"], nlohmann::json({{"FPAsize", "header"},
                                                       {"FPAresolution", "default"},
                                                       {"SpectroscopyRawDataMode", "default"},
                                                       {"SpectroscopyConvDataMode", "option"}}))
      << r.out;
  EXPECT_EQ(j["ignored_machine_data"], "Unknown ENVI") << r.out;
  EXPECT_NE(r.err.find("machine data: FPAsize 16 from the instrument file's header, pixel size "
                       "5.500 um from the built-in default"),
            std::string::npos)
      << r.err;

  // The next run finds this run's own file: its choices are the defaults now.
  r = Cli("convert agilent " + kAgilentTiles + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["machine_data_sources"]["SpectroscopyConvDataMode"], "machine_data_file") << r.out;
  EXPECT_EQ(j["machineData"]["SpectroscopyConvDataMode"], "T") << r.out;
  EXPECT_TRUE(j["ignored_machine_data"].is_null()) << r.out;

  // Tiles without their machine data file: said once.
  std::filesystem::remove(dir / "MachineTypeData.ini");
  r = Cli("info 5_Mosaic_agg1024_xy_0000_0000.spe");
  EXPECT_EQ(r.status, 1);
  std::size_t count = 0;
  for (auto at = r.err.find("MachineTypeData.ini"); at != std::string::npos;
       at = r.err.find("MachineTypeData.ini", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << r.err;
}

// Nine bands and a derivative window of nine: with the default weights nothing can be found,
// and the analysis says so. The overview of these short spectra is their last band, and says so.
TEST_F(RealDataOptions, ShortSpectraWarnAndTheOverviewNamesItsBand) {
  CopyAgilent();
  Copy("agilent/5_mosaic_agg1024.hdr");
  ASSERT_EQ(Cli("--quiet convert agilent " + kAgilentTiles).status, 0);
  const std::string tiles = "5_Mosaic_agg1024_xy_0000_0000.spe";
  CliRun r = Cli("analyze --library " + kLibrary + " " + tiles + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: the tiles hold 9 bands, no more than the derivative window of 9"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("warning: every pixel scored 0 against reference 5 'PLA'"),
            std::string::npos)
      << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["warnings"].size(), 7u) << r.out;  // the window's, and one per reference

  struct Case {
    std::string args;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"--json", 0},
                                         {"--auto --json", 0},
                                         {"--min 0.2 --max 0.3 --json", 0},
                                         {"--min 1 --max 0", 2},
                                         {"--auto --max 1", 2}}) {
    r = Cli("overview --out ov.png " + c.args + " " + tiles);
    ASSERT_EQ(r.status, c.status) << c.args << r.err;
    if (c.status != 0) continue;
    EXPECT_NE(r.err.find("overview of band 8 at 2114 cm"), std::string::npos) << r.err;
    j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["band"], 8) << r.out;
    EXPECT_NEAR(j["wavenumber"].get<double>(), 2113.6, 0.01) << r.out;
    EXPECT_LT(j["min"].get<double>(), j["max"].get<double>()) << r.out;
  }
}

}  // namespace
}  // namespace pelora
