// The report's geometry against what was measured: the analysed area of the real ENVI cube at
// any FPA size, and the probability maps of the demo read through their own map info.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace pelora {
namespace {

using json = nlohmann::json;
using test::ReadBytes;

struct CliRun {
  int status;
  std::string err;
};

CliRun Cli(const test::TempDir& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.Path() + "' && '" PELORA_CLI "' --quiet --settings u.usd " +
                          args + " >out.txt 2>err.txt";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadBytes(dir / "err.txt")};
}

// The real cube holds 16 x 13 pixels of 25 µm: 0.13 mm², whatever FPA size cuts it into tiles.
// Tiles whose machine data does not record what was measured keep the whole-tile area, and the
// report says so in summary.json, on the page and on stderr.
TEST(ReportGeometry, TheAnalysedAreaIsThatOfTheMeasuredPixels) {
  const std::string library = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";
  struct Case {
    std::string fpa;
    bool dropRecord;
    double area;
  };
  const std::vector<Case> cases = {
      {"--fpa 16", false, 0.13}, {"", false, 0.13}, {"--fpa 16", true, 0.16}};
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const char* f : {"CA small UF.hdr", "CA small UF.dat"})
      std::filesystem::copy_file(std::string(PELORA_REAL_DATA) + "/envi/" + f, dir / f);
    ASSERT_EQ(Cli(dir, "convert envi 'CA small UF.hdr' 'CA small UF.dat' " + c.fpa).status, 0);
    if (c.dropRecord) {
      // As a conversion wrote it before the measured size was recorded.
      std::string machine = ReadBytes(dir / "MachineTypeData.ini");
      const std::size_t at = machine.find("Measured");
      ASSERT_NE(at, std::string::npos) << machine;
      test::WriteBytes(dir / "MachineTypeData.ini", machine.substr(0, at));
    }
    const CliRun a = Cli(dir, "analyze --library '" + library +
                                  "' --overview-band 65 --project envi.ini "
                                  "'CA small UF_xy_0000_0000.spe'");
    ASSERT_EQ(a.status, 0) << a.err;
    test::WriteBytes(dir / "envi.sample.json", R"({"filter_area_mm2": 13})");
    const CliRun r = Cli(dir, "report --project envi.ini --out rep");
    ASSERT_EQ(r.status, 0) << r.err;
    const json meta = json::parse(ReadBytes(dir / "rep/summary.json"))["metadata"];
    EXPECT_NEAR(meta["analysed_area_mm2"].get<double>(), c.area, 1e-12) << c.fpa << meta;
    EXPECT_NEAR(meta["fraction_analysed"].get<double>(), c.area / 13, 1e-12) << c.fpa;
    const std::string html = ReadBytes(dir / "rep/report.html");
    if (c.dropRecord) {
      EXPECT_EQ(meta["analysed_area_of"], "whole tiles");
      ASSERT_TRUE(meta["analysed_area_note"].is_string());
      const std::string note = meta["analysed_area_note"];
      EXPECT_NE(note.find("MachineTypeData.ini"), std::string::npos) << note;
      EXPECT_NE(r.err.find("warning: envi.ini: " + note), std::string::npos) << r.err;
      EXPECT_NE(html.find("the analysed area counts the active tiles whole"), std::string::npos);
    } else {
      EXPECT_EQ(meta["analysed_area_of"], "measured pixels");
      EXPECT_TRUE(meta["analysed_area_note"].is_null());
      EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
      EXPECT_NE(html.find("0.13 mm\u00B2 (measured pixels)"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pelora
