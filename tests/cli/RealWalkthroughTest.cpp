// SPDX-License-Identifier: GPL-3.0-or-later
// README's real-sample walkthrough, run as written in one folder, and what happens when the
// conversions of several instruments share that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using test::ReadBytes;
using test::TempDir;

const std::string kReal = PELORA_REAL_DATA;

struct Walkthrough {
  TempDir dir;
  Walkthrough() {
    for (const char* f :
         {"envi/CA small UF.hdr", "envi/CA small UF.dat", "agilent/5_Mosaic_agg1024_0000_0000.dmd",
          "agilent/5_Mosaic_agg1024_0000_0001.dmd", "agilent/5_mosaic_agg1024.hdr",
          "perkinelmer/4x4_pixel_PE_image.fsm", "library/mpx_atr_polymers.txt"}) {
      const std::string to = dir / std::filesystem::path(f).filename().string();
      std::filesystem::copy_file(kReal + "/" + f, to);
      std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_symlink(PELORA_CLI, dir / "bin/pelora-cli");
  }
  // A shell script in the folder, with pelora-cli on the path as an installed one would be.
  CliRun Sh(const std::string& script) {
    test::WriteBytes(dir / "run.sh", "set -e\nexport PATH=\"$PWD/bin:$PATH\"\n" + script);
    return test::RunShell(dir.Path(), "sh run.sh");
  }
};

// The README's commands, taken from the README itself, run in one folder and say the numbers
// the README states.
TEST(RealWalkthrough, TheReadmeCommandsRunAsWrittenInOneFolder) {
  const std::string readme = ReadBytes(kReal + "/../../../README.md");
  const auto section = readme.find("### A real sample, from the command line");
  ASSERT_NE(section, std::string::npos);
  const auto open = readme.find("```sh\n", section);
  const auto close = readme.find("```\n", open + 6);
  ASSERT_NE(close, std::string::npos);
  Walkthrough w;
  const CliRun r = w.Sh(readme.substr(open + 6, close - open - 6));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* says : {"analysed 117 of 208 covered pixels", "analysed 32 of 32 covered",
                           "analysed 14 of 16 covered"})
    EXPECT_NE(r.err.find(says), std::string::npos) << says << "\n" << r.err;
  EXPECT_NE(r.out.find("MeasuredPixels: 4 x 8 (22 x 44 um)\n"), std::string::npos) << r.out;
  for (const char* says : {"117 of 208", "analysed 32 of 32", "analysed 14 of 16",
                           "MeasuredPixels: 4 x 8 (22 x 44 um)"})
    EXPECT_NE(readme.find(says, section), std::string::npos) << says;
}

// Without --out-dir the second instrument's conversion would replace the ENVI tile's machine
// data (pixel size 50 instead of 25 um, %T instead of A): it is refused, naming the tile, and
// the ENVI analysis stays at 117 of 208 pixels.
TEST(RealWalkthrough, ASecondInstrumentInTheSameFolderIsRefused) {
  Walkthrough w;
  const std::string envi =
      "pelora-cli --quiet convert envi 'CA small UF.hdr' 'CA small UF.dat' --fpa 16\n";
  const std::string analyse =
      "pelora-cli analyze --library mpx_atr_polymers.txt --overview-band 65 --project envi.ini "
      "'CA small UF_xy_0000_0000.spe'\n";
  ASSERT_EQ(w.Sh(envi).status, 0);
  const std::string machineData = ReadBytes(w.dir / "MachineTypeData.ini");
  for (const char* second : {"pelora-cli convert perkinelmer 4x4_pixel_PE_image.fsm\n",
                             "pelora-cli convert agilent 5_Mosaic_agg1024_0000_0000.dmd "
                             "5_Mosaic_agg1024_0000_0001.dmd\n"}) {
    const CliRun r = w.Sh(second);
    EXPECT_EQ(r.status, 1) << second;
    EXPECT_NE(r.err.find("MachineTypeData.ini': describes the tiles 'CA small UF_xy_0000_0000.spe' "
                         "of another conversion"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--out-dir"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(w.dir / "MachineTypeData.ini"), machineData);
  }
  EXPECT_FALSE(std::filesystem::exists(w.dir / "4x4_pixel_PE_image_xy_0000_0000.spe"));
  const CliRun r = w.Sh(analyse);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("analysed 117 of 208 covered pixels"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pelora
