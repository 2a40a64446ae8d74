// SPDX-License-Identifier: GPL-3.0-or-later
// report given known particles, run as a script runs it on the demo sample: the validation's
// page beside the report is the one `validate` writes for the same particles, the report's
// page links to it, and without known particles there is neither link nor page.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "AnalysedDemoFixture.h"
#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using json = nlohmann::json;
using test::CliRun;
using test::ReadBytes;

class ReportValidation : public test::AnalysedDemo {};

TEST_F(ReportValidation, TheReportLinksTheValidateCommandsPage) {
  const CliRun r =
      Cli("report --project s/p.ini --pmp s/p.pmp --truth s/KnownParticles.csv --out rep --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["truth_file"], "s/KnownParticles.csv");
  const auto& written = j["written"];
  EXPECT_NE(std::find(written.begin(), written.end(), "rep/validation.html"), written.end());
  EXPECT_EQ(written.back(), "rep/report.html");
  const std::string html = ReadBytes(dir / "rep/report.html");
  EXPECT_NE(html.find("<a href=\"validation.html\">"), std::string::npos);
  EXPECT_NE(html.find("Validation against known particles"), std::string::npos);
  // The demo's identities are all right: every particle found is a known one of its polymer.
  EXPECT_NE(html.find("precision 100.0 %"), std::string::npos);

  const CliRun v =
      Cli("validate --project s/p.ini --pmp s/p.pmp --truth s/KnownParticles.csv --html v.html");
  ASSERT_EQ(v.status, 0) << v.err;
  EXPECT_EQ(ReadBytes(dir / "rep/validation.html"), ReadBytes(dir / "v.html"));

  // The sidecar's "truth" does the same; without one there is no page and no link.
  test::WriteBytes(dir / "s/p.sample.json", R"({"truth": "KnownParticles.csv"})");
  ASSERT_EQ(Cli("report --project s/p.ini --pmp s/p.pmp --out side").status, 0);
  EXPECT_EQ(ReadBytes(dir / "side/validation.html"), ReadBytes(dir / "rep/validation.html"));
  std::filesystem::remove(dir / "s/p.sample.json");
  ASSERT_EQ(Cli("report --project s/p.ini --pmp s/p.pmp --out plain").status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "plain/validation.html"));
  EXPECT_EQ(ReadBytes(dir / "plain/report.html").find("validation.html"), std::string::npos);
}

TEST_F(ReportValidation, ABadTruthIsNamedAndNoReportIsWritten) {
  test::WriteBytes(dir / "bad.csv", "particle_id,polymer,pixels\n1,PE,3:x\n");
  const CliRun bad = Cli("report --project s/p.ini --pmp s/p.pmp --truth bad.csv --out rep --json");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(json::parse(bad.out)["error"]["file"], "bad.csv");
  EXPECT_FALSE(std::filesystem::exists(dir / "rep"));
  test::WriteBytes(dir / "s/p.sample.json", R"({"truth": "gone.csv"})");
  const CliRun missing = Cli("report --project s/p.ini --pmp s/p.pmp --out rep --json");
  EXPECT_EQ(missing.status, 1);
  const json e = json::parse(missing.out)["error"];
  EXPECT_EQ(e["file"], "s/p.sample.json");
  EXPECT_NE(e["message"].get<std::string>().find("gone.csv"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "rep"));
}

}  // namespace
}  // namespace pelora
