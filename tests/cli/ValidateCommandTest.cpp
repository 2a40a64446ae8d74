// SPDX-License-Identifier: GPL-3.0-or-later
// validate on the demo sample, run as a script runs it: against the known particles demo-data
// writes, and against a hand-edited copy with one particle missed, one extra and one of the
// wrong polymer; the data template sheet of its report with the California size classes, and
// the report's outlines read back as known particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AnalysedDemoFixture.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using json = nlohmann::json;
using test::CliRun;
using test::ReadBytes;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

class ValidateCommand : public test::AnalysedDemo {};

TEST_F(ValidateCommand, TheDemoIsFoundWholeAndAnEditedTruthGivesItsFaults) {
  // The demo's particles of the 3 pixels the identification needs are found whole and right.
  const CliRun whole =
      Cli("validate --project s/p.ini --pmp s/p.pmp --truth s/KnownParticles.csv --min-pixels 3 "
          "--json");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const json w = json::parse(whole.out);
  EXPECT_EQ(w["overall"]["precision"], 1.0);
  EXPECT_EQ(w["overall"]["recall"], 1.0);
  EXPECT_GT(w["overall"]["known"].get<int>(), 20);
  EXPECT_GT(w["known_below_min_pixels"].get<int>(), 0);
  // Without the floor, the smaller ones are the only ones missed.
  const CliRun r =
      Cli("validate --project s/p.ini --pmp s/p.pmp --truth s/KnownParticles.csv --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["overall"]["precision"], 1.0);
  EXPECT_EQ(j["extra"].size(), 0u);
  EXPECT_EQ(j["wrong_polymer"].size(), 0u);
  for (const json& m : j["missed"]) EXPECT_LT(m["pixels"].get<int>(), 3) << m.dump();
  const int known = j["overall"]["known"].get<int>();
  EXPECT_EQ(j["overall"]["known_right"].get<int>() + static_cast<int>(j["missed"].size()), known);

  // The edited truth: the first particle taken out (its find is extra), the second renamed (a
  // wrong polymer), one invented where nothing lies (missed).
  std::vector<std::string> lines = Lines(ReadBytes(dir / "s/KnownParticles.csv"));
  // The first two known particles of 3 pixels or more lead the list.
  std::stable_partition(lines.begin() + 1, lines.end(), [](const std::string& l) {
    return std::count(l.begin(), l.end(), ':') >= 3;
  });
  ASSERT_GT(lines.size(), 3u);
  const std::string renamed = lines[2];
  const std::string renamedId = renamed.substr(0, renamed.find(','));
  const std::string renamedPolymer = renamed.substr(
      renamed.find(',') + 1, renamed.find(',', renamed.find(',') + 1) - renamed.find(',') - 1);
  const std::string other = renamedPolymer == "pp" ? "ps" : "pp";
  std::string edited = lines[0] + "\n";
  edited +=
      renamedId + "," + other + renamed.substr(renamed.find(',', renamed.find(',') + 1)) + "\n";
  for (std::size_t k = 3; k < lines.size(); ++k) edited += lines[k] + "\n";
  edited += "ghost,pe,0:0 1:0 0:1 1:1\n";
  test::WriteBytes(dir / "edited.csv", edited);
  const CliRun e =
      Cli("validate --project s/p.ini --pmp s/p.pmp --truth edited.csv --sweep "
          "--html v.html --json");
  ASSERT_EQ(e.status, 0) << e.err;
  const json f = json::parse(e.out);
  ASSERT_EQ(f["extra"].size(), 1u);
  ASSERT_EQ(f["wrong_polymer"].size(), 1u);
  EXPECT_EQ(f["wrong_polymer"][0]["known_id"], renamedId);
  EXPECT_EQ(f["wrong_polymer"][0]["known_polymer"], other);
  EXPECT_EQ(f["missed"].size(), j["missed"].size() + 1);
  EXPECT_EQ(f["missed"].back()["id"], "ghost");
  EXPECT_EQ(f["overall"]["found"], j["overall"]["found"]);
  EXPECT_EQ(f["overall"]["found_right"].get<int>(), j["overall"]["found_right"].get<int>() - 2);
  EXPECT_EQ(f["confusion"][other][renamedPolymer], 1);
  // The sweep: every reference that found particles, 21 steps, fewer kept as it rises.
  ASSERT_FALSE(f["sweep"].empty());
  for (const json& s : f["sweep"]) {
    ASSERT_EQ(s["steps"].size(), 21u);
    for (std::size_t k = 1; k < s["steps"].size(); ++k)
      EXPECT_LE(s["steps"][k]["found"], s["steps"][k - 1]["found"]);
  }
  const std::string page = ReadBytes(dir / "v.html");
  EXPECT_NE(page.find("<td>ghost</td>"), std::string::npos);
  EXPECT_NE(page.find("Threshold sweep"), std::string::npos);

  const CliRun bad = Cli("validate --project s/p.ini --pmp s/p.pmp --truth s/GroundTruth.csv");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("GroundTruth.csv"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("is no truth file"), std::string::npos) << bad.err;
}

TEST_F(ValidateCommand, TheReportsDataTemplateSheetWithCaliforniasClasses) {
  ASSERT_EQ(Cli("report --project s/p.ini --pmp s/p.pmp --out rep --size-edges california").status,
            0);
  const std::vector<std::string> sheet = Lines(ReadBytes(dir / "rep/data_template_particles.csv"));
  const std::vector<std::string> particles = Lines(ReadBytes(dir / "rep/particles_extended.csv"));
  ASSERT_EQ(sheet.size(), particles.size());
  EXPECT_EQ(sheet[0],
            "ParticleID,MethodologyID,SampleID,PhotoID,SpectraID,FinalAnalysisDate,Comments,"
            "Polymer,Morphology,Color,Length,Width,Height,Mass,SurfaceArea,Volume,Tactile");
  const std::string all = ReadBytes(dir / "rep/data_template_particles.csv");
  EXPECT_NE(all.find(",Polyethylene,"), std::string::npos);
  EXPECT_NE(all.find(",Polyamide,"), std::string::npos);
  EXPECT_EQ(all.find(",LDPE,"), std::string::npos);
  for (const char* edge : {"\"1-20\"", "\"20-212\""})
    EXPECT_NE(ReadBytes(dir / "rep/summary.json").find(edge), std::string::npos) << edge;

  // The report's own outlines, as known particles, are its particles again, pixel for pixel.
  const CliRun v =
      Cli("validate --project s/p.ini --pmp s/p.pmp --truth rep/particles.geojson --plastic-only "
          "--json");
  ASSERT_EQ(v.status, 0) << v.err;
  const json j = json::parse(v.out);
  EXPECT_EQ(j["overall"]["precision"], 1.0);
  EXPECT_EQ(j["overall"]["recall"], 1.0);
  EXPECT_EQ(j["overall"]["known"].get<std::size_t>(), sheet.size() - 1);
}

}  // namespace
}  // namespace pelora
