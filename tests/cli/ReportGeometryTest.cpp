// SPDX-License-Identifier: GPL-3.0-or-later
// The report's geometry against what was measured: the analysed area of the real ENVI cube at
// any FPA size, and the probability maps of the demo read through their own map info.
#include <gtest/gtest.h>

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

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using json = nlohmann::json;
using test::ReadBytes;

CliRun Cli(const test::TempDir& dir, const std::string& args) {
  return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
}

std::vector<std::string> Cells(const std::string& line, char sep) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == sep)
      cells.emplace_back();
    else if (c != '\r')
      cells.back().push_back(c);
  }
  return cells;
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

// A small reader of an ENVI header's "key = value" and "key = {…}" entries.
std::map<std::string, std::string> EnviHeader(const std::string& text) {
  std::map<std::string, std::string> h;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 3);
    if (!value.empty() && value.front() == '{') value = value.substr(1, value.size() - 2);
    h[line.substr(0, eq)] = value;
  }
  return h;
}

// Every particle's outline, placed on the probability maps by the header's map info alone,
// lies on a cell of its own polymer's band above that reference's first threshold.
TEST(ReportGeometry, TheOutlinesFallOnTheirPolymersThroughMapInfo) {
  test::TempDir dir;
  ASSERT_EQ(Cli(dir, "demo-data --seed 1 s").status, 0);
  ASSERT_EQ(Cli(dir,
                "analyze --library s/DemoReferenceSpectra.txt --project s/p.ini "
                "s/demo_xy_*.spe")
                .status,
            0);
  const CliRun r = Cli(dir, "report --project s/p.ini --out rep");
  ASSERT_EQ(r.status, 0) << r.err;

  // The library's headings, groups and first thresholds, column by column.
  std::vector<std::string> headings, groups;
  std::vector<double> thresholds;
  std::istringstream lib(ReadBytes(dir / "s/DemoReferenceSpectra.txt"));
  for (std::string line; std::getline(lib, line);) {
    std::vector<std::string> c = Cells(line, '\t');
    const std::string key = c.front();
    c.erase(c.begin());
    if (key == "MaterialGroup") groups = c;
    if (key == "1.ProbThreshold")
      for (const std::string& t : c) thresholds.push_back(std::stod(t));
    if (key == "Wavenumber") headings = c;
  }
  ASSERT_EQ(groups.size(), headings.size());
  ASSERT_EQ(thresholds.size(), headings.size());

  std::map<std::string, std::string> h = EnviHeader(ReadBytes(dir / "rep/probability_maps.hdr"));
  const int samples = std::stoi(h["samples"]), lines = std::stoi(h["lines"]);
  const std::vector<std::string> bands = Cells(h["band names"], ',');
  ASSERT_EQ(bands.size(), headings.size());
  ASSERT_EQ(h["data ignore value"], "-1");
  const std::vector<std::string> info = Cells(h["map info"], ',');
  ASSERT_EQ(info.size(), 8u) << h["map info"];
  EXPECT_EQ(info[0], "Arbitrary");
  EXPECT_EQ(info[7], " units=Micrometers");
  const double refX = std::stod(info[1]), refY = std::stod(info[2]), east = std::stod(info[3]),
               north = std::stod(info[4]), dx = std::stod(info[5]), dy = std::stod(info[6]);
  const std::string dat = ReadBytes(dir / "rep/probability_maps.dat");
  ASSERT_EQ(dat.size(), 4u * samples * lines * bands.size());
  auto value = [&](std::size_t band, int sample, int line) {
    float v;
    std::memcpy(&v, dat.data() + 4 * ((band * lines + line) * samples + sample), 4);
    return v;
  };

  const json outlines = json::parse(ReadBytes(dir / "rep/particles.geojson"));
  EXPECT_EQ(outlines["coordinate_system"]["unit"], "micrometre");
  EXPECT_EQ(outlines["coordinate_system"]["pixel_size_um"], dx);
  int placed = 0, onTheirPolymer = 0;
  for (const json& f : outlines["features"]) {
    const json& g = f["geometry"];
    const json polygons =
        g["type"] == "Polygon" ? json::array({g["coordinates"]}) : g["coordinates"];
    // The outline's centre: the centroid of its rings (holes wound the other way take off).
    double a = 0, cx = 0, cy = 0;
    for (const json& polygon : polygons)
      for (const json& ring : polygon)
        for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
          const double x0 = ring[k][0], y0 = ring[k][1], x1 = ring[k + 1][0], y1 = ring[k + 1][1];
          const double c = x0 * y1 - x1 * y0;
          a += c;
          cx += (x0 + x1) * c;
          cy += (y0 + y1) * c;
        }
    ASSERT_NE(a, 0);
    cx /= 3 * a;
    cy /= 3 * a;
    // ENVI's pixel (refX, refY), 1-based, has its upper-left corner at (east, north); map y
    // falls as the lines go down.
    const int sample = static_cast<int>(std::floor((cx - east) / dx + refX - 1));
    const int line = static_cast<int>(std::floor((north - cy) / dy + refY - 1));
    ASSERT_TRUE(sample >= 0 && sample < samples && line >= 0 && line < lines) << f["id"];
    ++placed;
    const std::string polymer = f["properties"]["polymer"];
    bool found = false;
    for (std::size_t b = 0; b < headings.size(); ++b) {
      std::string heading = headings[b];
      for (char& ch : heading) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (heading == polymer || groups[b] == polymer)
        found = found || value(b, sample, line) > thresholds[b];
    }
    onTheirPolymer += found;
    EXPECT_TRUE(found) << f["id"] << " " << polymer << " at sample " << sample << ", line " << line;
  }
  EXPECT_GT(placed, 10);
  EXPECT_EQ(onTheirPolymer, placed);
}

}  // namespace
}  // namespace pelora
