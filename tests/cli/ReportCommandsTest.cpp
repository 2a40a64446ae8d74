// SPDX-License-Identifier: GPL-3.0-or-later
// report and summary on the demo sample, run as a script runs them: the tidy counts against
// the particles the generator placed, every file of the report, the blank, the join of
// many samples, and the particle report files of detect left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/CliProcess.h"
#include "support/HtmlReferences.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::CliRun;

using json = nlohmann::json;
using test::ReadBytes;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> f(1);
  for (char c : s) {
    if (c == ',')
      f.emplace_back();
    else
      f.back().push_back(c);
  }
  return f;
}

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class ReportCommands : public ::testing::Test {
 public:
  test::TempDir dir;
  CliRun Cli(const std::string& args) {
    return test::RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  // The demo sample in `folder`, analysed into folder/p.ini.
  void Sample(const std::string& folder, int seed) {
    ASSERT_EQ(Cli("demo-data --seed " + std::to_string(seed) + " " + folder).status, 0);
    ASSERT_EQ(Cli("analyze --library " + folder + "/DemoReferenceSpectra.txt --project " + folder +
                  "/p.ini " + folder + "/demo_xy_*.spe")
                  .status,
              0);
  }
};

TEST_F(ReportCommands, TheDemoReportCountsWhatTheGeneratorPlaced) {
  Sample("s", 1);
  test::WriteBytes(dir / "s/p.sample.json",
                   R"({"sample_name": "Demo", "volume": 2, "volume_unit": "L",
                       "fraction_analysed": 0.125})");
  const CliRun r = Cli("report --project s/p.ini --out rep --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);

  // The plastic particles the generator placed (those of at least 3 pixels, which the
  // settings keep) by group, against the summary's counts by polymer.
  std::map<std::string, int> truth, csv, js;
  const std::vector<std::string> gt = Lines(ReadBytes(dir / "s/GroundTruth.csv"));
  for (std::size_t k = 1; k < gt.size(); ++k) {
    const std::vector<std::string> f = Split(gt[k]);
    if (f[3] == "MP" && std::stoi(f[4]) >= 3) ++truth[f[2]];
  }
  ASSERT_FALSE(truth.empty());
  const std::vector<std::string> rows = Lines(ReadBytes(dir / "rep/summary.csv"));
  ASSERT_EQ(rows[0],
            "sample,polymer,size_class,shape,count,mass_ng,blank_count,count_net,count_filter,"
            "concentration_per_l,blank_subtracted,count_low,count_high,count_filter_low,"
            "count_filter_high,concentration_per_l_low,concentration_per_l_high,lod_count,"
            "loq_count,below_lod,lod_method,recovery,count_filter_corrected,"
            "concentration_per_l_corrected,recovery_corrected");
  int total = 0;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::vector<std::string> f = Split(rows[k]);
    ASSERT_EQ(f.size(), 25u) << rows[k];
    EXPECT_EQ(f[0], "Demo");
    csv[f[1]] += std::stoi(f[4]);
    total += std::stoi(f[4]);
    EXPECT_EQ(f[6], "");  // no blank
    // 1/8 of the filter analysed, 2 L: the filter holds 8 times the count, 4 per litre.
    EXPECT_DOUBLE_EQ(std::stod(f[8]), 8.0 * std::stoi(f[4]));
    EXPECT_DOUBLE_EQ(std::stod(f[9]), 4.0 * std::stoi(f[4]));
    EXPECT_EQ(f[10], "false");
    // The interval is carried as the count is: 8 times on the filter, 4 times per litre.
    const double low = std::stod(f[11]), high = std::stod(f[12]);
    EXPECT_LT(low, std::stoi(f[4]));
    EXPECT_GT(high, std::stoi(f[4]));
    EXPECT_NEAR(std::stod(f[13]), 8 * low, 1e-6);
    EXPECT_NEAR(std::stod(f[14]), 8 * high, 1e-6);
    EXPECT_NEAR(std::stod(f[15]), 4 * low, 1e-6);
    EXPECT_NEAR(std::stod(f[16]), 4 * high, 1e-6);
  }
  EXPECT_EQ(csv, truth);
  const json summary = json::parse(ReadBytes(dir / "rep/summary.json"));
  ASSERT_EQ(summary["rows"].size(), rows.size() - 1);
  for (const json& row : summary["rows"]) js[row["polymer"]] += row["count"].get<int>();
  EXPECT_EQ(js, truth);
  EXPECT_EQ(summary["rows"], j["rows"]);
  EXPECT_EQ(summary["metadata"]["fraction_analysed"], 0.125);

  // One row per particle in the extended table and one feature per particle in the outlines.
  const std::vector<std::string> particles = Lines(ReadBytes(dir / "rep/particles_extended.csv"));
  EXPECT_EQ(particles[0],
            "sample,id,polymer,plastic,score,feret_min_um,feret_max_um,aspect,shape,size_class,"
            "centre_x_um,centre_y_um,pixels,mass_ng,best_reference,best_score,second_reference,"
            "second_score,margin,above_threshold");
  // Every particle carries its identification's confidence: the best score is its score.
  for (std::size_t k = 1; k < particles.size(); ++k) {
    const std::vector<std::string> f = Split(particles[k]);
    ASSERT_EQ(f.size(), 20u) << particles[k];
    EXPECT_NE(f[14], "") << particles[k];
    EXPECT_DOUBLE_EQ(std::stod(f[15]), std::stod(f[4])) << particles[k];
    EXPECT_GE(std::stod(f[18]), 0) << particles[k];
  }
  EXPECT_EQ(static_cast<int>(particles.size()) - 1, total);
  EXPECT_EQ(j["particles"], total);
  const json outlines = json::parse(ReadBytes(dir / "rep/particles.geojson"));
  EXPECT_EQ(static_cast<int>(outlines["features"].size()), total);

  // The ENVI image: one band per analysed reference, band 0 the probability map of
  // reference 0 as probmap writes it.
  const std::string hdr = ReadBytes(dir / "rep/probability_maps.hdr");
  EXPECT_NE(hdr.find("band names = {LDPE, HDPE, PP, PS, PET, PA, PVC, PMMA, PC, Cellulose, "
                     "Protein}"),
            std::string::npos)
      << hdr;
  EXPECT_NE(hdr.find("samples = 128\nlines = 128\nbands = 11\n"), std::string::npos) << hdr;
  const std::string dat = ReadBytes(dir / "rep/probability_maps.dat");
  ASSERT_EQ(dat.size(), 128u * 128 * 11 * 4);
  ASSERT_EQ(Cli("probmap --project s/p.ini --ref 0 --csv pm.csv").status, 0);
  const std::vector<std::string> pm = Lines(ReadBytes(dir / "pm.csv"));
  ASSERT_EQ(pm.size(), 128u * 128 + 1);
  for (std::size_t k = 1; k < pm.size(); k += 97) {
    const std::vector<std::string> f = Split(pm[k]);
    const int x = std::stoi(f[0]), y = std::stoi(f[1]);
    float v;
    std::memcpy(&v, dat.data() + 4 * ((127 - y) * 128 + x), 4);  // line 0 at the top
    EXPECT_NEAR(v, std::stod(f[2]), 5e-7) << pm[k];
  }

  // The page holds its own style and its figures: each picture is one of the PNGs written
  // beside it, as a data: URI, and no other file or site is named. Each PNG has its SVG.
  const std::string html = ReadBytes(dir / "rep/report.html");
  const std::vector<std::string> refs = test::HtmlReferences(html);
  const std::vector<std::string> figures = {"mp-map", "composition", "size-histogram"};
  ASSERT_EQ(refs.size(), figures.size()) << html.substr(0, 2000);
  for (std::size_t k = 0; k < figures.size(); ++k) {
    const std::string png = ReadBytes(dir / ("rep/" + figures[k] + ".png"));
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << figures[k];
    EXPECT_EQ(refs[k].rfind("data:image/png;base64,", 0), 0u) << figures[k];
    EXPECT_TRUE(test::DataUriBytes(refs[k]) == png) << figures[k];
    const std::string svg = ReadBytes(dir / ("rep/" + figures[k] + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos) << figures[k];
  }
  // The map and the charts name every polymer found, and the map's legend no other group.
  for (const auto& [polymer, n] : truth)
    for (const char* chart : {"rep/mp-map.svg", "rep/composition.svg", "rep/size-histogram.svg"})
      EXPECT_NE(ReadBytes(dir / chart).find(">" + polymer + "<"), std::string::npos)
          << polymer << " in " << chart;
  EXPECT_EQ(ReadBytes(dir / "rep/mp-map.svg").find(">protein<"), std::string::npos);
  EXPECT_NE(html.find("Sample report: Demo"), std::string::npos);
  EXPECT_EQ(j["page"], "rep/report.html");
  for (const json& f : j["written"])
    EXPECT_TRUE(std::filesystem::exists(dir / f.get<std::string>()));
  // No temporary or journal is left beside the files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "rep"), {}), 14);
}

// Without its figures the report draws nothing and needs no figures module; every other
// file is the full report's, byte for byte, and the page says the figures were not drawn.
TEST_F(ReportCommands, WithoutFiguresEveryOtherFileIsTheFullReports) {
  Sample("s", 2);
  ASSERT_EQ(Cli("detect --project s/p.ini --pmp s/p.pmp").status, 0);
  ASSERT_EQ(Cli("report --project s/p.ini --pmp s/p.pmp --out full").status, 0);
  const CliRun r = Cli("report --project s/p.ini --pmp s/p.pmp --out bare --no-figures --json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> bare;
  for (const auto& e : std::filesystem::directory_iterator(dir / "bare"))
    bare.push_back(e.path().filename().string());
  std::sort(bare.begin(), bare.end());
  const std::vector<std::string> expected = {"data_template_particles.csv",
                                             "particles.geojson",
                                             "particles_extended.csv",
                                             "probability_maps.dat",
                                             "probability_maps.hdr",
                                             "report.html",
                                             "summary.csv",
                                             "summary.json"};
  EXPECT_EQ(bare, expected);
  for (const std::string& f : expected) {
    if (f == "report.html") continue;
    EXPECT_EQ(ReadBytes(dir / ("bare/" + f)), ReadBytes(dir / ("full/" + f))) << f;
  }
  const std::string page = ReadBytes(dir / "bare/report.html");
  EXPECT_NE(page.find("Figures were not drawn."), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "full/report.html").find("Figures were not drawn."), std::string::npos);
  EXPECT_EQ(json::parse(r.out)["page"], "bare/report.html");
}

TEST_F(ReportCommands, SummaryIsTheConcatenationOfTheReportsAndTheBlankIsTakenOff) {
  Sample("a", 1);
  Sample("b", 2);
  // b's blank is a: the sidecar names it relative to itself.
  test::WriteBytes(dir / "a/p.sample.json", R"({"sample_name": "A", "fraction_analysed": 0.5})");
  test::WriteBytes(dir / "b/p.sample.json",
                   R"({"sample_name": "B", "fraction_analysed": 0.5, "volume": 1,
                       "volume_unit": "L", "blank_project": "../a/p.ini"})");
  ASSERT_EQ(Cli("report --project a/p.ini --out ra").status, 0);
  const CliRun rb = Cli("report --project b/p.ini --out rb --json");
  ASSERT_EQ(rb.status, 0) << rb.err;
  EXPECT_EQ(json::parse(rb.out)["blank_project"], "b/../a/p.ini");
  const CliRun s = Cli("summary a/p.ini b/p.ini --out all.csv");
  ASSERT_EQ(s.status, 0) << s.err;
  const std::string a = ReadBytes(dir / "ra/summary.csv"), b = ReadBytes(dir / "rb/summary.csv");
  EXPECT_EQ(ReadBytes(dir / "all.csv"), a + b.substr(b.find("\r\n") + 2));

  // Every row of B has its blank subtracted, never below 0.
  std::map<std::string, int> blankRows;
  for (const std::string& line : Lines(a))
    if (line.rfind("A,", 0) == 0) {
      const std::vector<std::string> f = Split(line);
      blankRows[f[1] + f[2] + f[3]] = std::stoi(f[4]);
    }
  int subtracted = 0;
  for (const std::string& line : Lines(b)) {
    if (line.rfind("B,", 0) != 0) continue;
    const std::vector<std::string> f = Split(line);
    const int count = std::stoi(f[4]), blank = std::stoi(f[6]), net = std::stoi(f[7]);
    const auto found = blankRows.find(f[1] + f[2] + f[3]);
    EXPECT_EQ(blank, found == blankRows.end() ? 0 : found->second) << line;
    EXPECT_EQ(net, std::max(0, count - blank)) << line;
    EXPECT_DOUBLE_EQ(std::stod(f[8]), std::max(0.0, count / 0.5 - blank / 0.5)) << line;
    EXPECT_EQ(f[10], "true");
    subtracted += blank > 0;
  }
  EXPECT_GT(subtracted, 0);  // the two samples share rows
}

TEST_F(ReportCommands, ABadSidecarIsNamedAndNothingIsWritten) {
  Sample("s", 1);
  test::WriteBytes(dir / "s/p.sample.json", R"({"volume": -2, "volume_unit": "L"})");
  const CliRun r = Cli("report --project s/p.ini --out rep --json");
  EXPECT_EQ(r.status, 1);
  const json e = json::parse(r.out)["error"];
  EXPECT_EQ(e["kind"], "range");
  EXPECT_EQ(e["file"], "s/p.sample.json");
  EXPECT_NE(e["message"].get<std::string>().find("\"volume\" is -2"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "rep/summary.csv"));
  const CliRun edges = Cli("report --project s/p.ini --out rep --size-edges 10,5");
  EXPECT_EQ(edges.status, 2);
  EXPECT_NE(edges.err.find("must ascend"), std::string::npos) << edges.err;
  // The ratio obeys the options window's rule: above 1.
  for (const char* ratio : {"1", "0.5", "x"}) {
    const CliRun run =
        Cli(std::string("report --project s/p.ini --out rep --fibre-ratio ") + ratio);
    EXPECT_EQ(run.status, 2) << ratio;
    EXPECT_NE(run.err.find("--fibre-ratio"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "rep/summary.csv"));
}

// Three blanks give every row its limits by the named rule, the first of them is the one
// taken off, and a spiked samples' file adds corrected columns beside the uncorrected ones.
TEST_F(ReportCommands, ThreeBlanksGiveTheLimitsAndASpikeFileCorrects) {
  Sample("s", 1);
  for (const char* folder : {"s", "b1", "b2", "b3"}) {
    if (folder[0] == 'b') Sample(folder, folder[1] - '0' + 1);
    test::WriteBytes(dir / (std::string(folder) + "/p.sample.json"),
                     R"({"fraction_analysed": 0.5})");
  }
  test::WriteBytes(dir / "rec.json",
                   R"({"spikes": [{"polymer": "pe", "added": 50, "found": 40}]})");
  const CliRun r =
      Cli("report --project s/p.ini --blank b1/p.ini --blank b2/p.ini --blank b3/p.ini "
          "--recovery rec.json --out rep --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["blank_project"], "b1/p.ini");
  EXPECT_EQ(j["limit_blanks"].size(), 3u);
  EXPECT_EQ(j["recovery_file"], "rec.json");
  int corrected = 0;
  for (const json& row : j["rows"]) {
    SCOPED_TRACE(row.dump());
    ASSERT_TRUE(row["lod_count"].is_number());
    EXPECT_GE(row["loq_count"].get<double>(), row["lod_count"].get<double>());
    EXPECT_EQ(row["below_lod"], row["count"].get<int>() < row["lod_count"].get<double>());
    EXPECT_NE(row["lod_method"].get<std::string>().find("of 3 blanks"), std::string::npos);
    if (row["polymer"] == "pe") {
      ++corrected;
      EXPECT_EQ(row["recovery"], 0.8);
      EXPECT_NEAR(row["count_filter_corrected"].get<double>(),
                  row["count_filter"].get<double>() / 0.8, 1e-9);
      EXPECT_EQ(row["recovery_corrected"], true);
    } else {
      EXPECT_TRUE(row["count_filter_corrected"].is_null());
      EXPECT_EQ(row["recovery_corrected"], false);
    }
  }
  EXPECT_GT(corrected, 0);
  const std::string html = ReadBytes(dir / "rep/report.html");
  for (const char* section : {"Uncertainty and detection limits", "Recovery-corrected",
                              "Identifications to review", "Blanks of the detection limits"})
    EXPECT_NE(html.find(section), std::string::npos) << section;

  // The sidecar may name the blanks and the spike file instead: the same rows.
  test::WriteBytes(dir / "s/p.sample.json",
                   R"({"fraction_analysed": 0.5, "blank_project": "../b1/p.ini",
                       "blank_projects": ["../b1/p.ini", "../b2/p.ini", "../b3/p.ini"],
                       "recovery_file": "../rec.json"})");
  const CliRun side = Cli("report --project s/p.ini --out rep3 --json");
  ASSERT_EQ(side.status, 0) << side.err;
  EXPECT_EQ(json::parse(side.out)["rows"], j["rows"]);
  test::WriteBytes(dir / "s/p.sample.json", R"({"recovery_file": "none.json"})");
  const CliRun missing = Cli("report --project s/p.ini --out rep4 --json");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(json::parse(missing.out)["error"]["file"], "s/p.sample.json");
  EXPECT_FALSE(std::filesystem::exists(dir / "rep4"));
  test::WriteBytes(dir / "s/p.sample.json", R"({"fraction_analysed": 0.5})");

  // A spike file that cannot be read is named, and no report is written.
  test::WriteBytes(dir / "bad.json", R"({"spikes": [{"polymer": "pe", "found": 1}]})");
  const CliRun bad = Cli("report --project s/p.ini --recovery bad.json --out rep2 --json");
  EXPECT_EQ(bad.status, 1);
  const json e = json::parse(bad.out)["error"];
  EXPECT_EQ(e["file"], "bad.json");
  EXPECT_NE(e["message"].get<std::string>().find("\"added\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "rep2"));
}

// Cells of one CSV line at `sep`, with the quotes of a quoted cell taken off.
std::vector<std::string> Cells(const std::string& line, char sep) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '"' && quoted && k + 1 < line.size() && line[k + 1] == '"') {
      cells.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == sep && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

bool IsNumber(const std::string& cell) {
  char* end = nullptr;
  std::strtod(cell.c_str(), &end);
  return !cell.empty() && end == cell.c_str() + cell.size();
}

// Names that a spreadsheet would run as formulas, in the library (groups and references)
// and the sample's sidecar, reach every CSV that names them as text with an apostrophe.
TEST_F(ReportCommands, NoTextCellOfACsvBeginsAFormula) {
  ASSERT_EQ(Cli("demo-data --seed 1 s").status, 0);
  const std::string prefixes = "=+-@";
  auto prefixed = [&](const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("MaterialGroup", 0) == 0 || line.rfind("Wavenumber", 0) == 0) {
        std::vector<std::string> cells = Cells(line, '\t');
        line = cells[0];
        for (std::size_t k = 1; k < cells.size(); ++k)
          line += "\t" + (cells[k].empty() ? "" : prefixes[(k - 1) % 4] + cells[k]);
      }
      out += line + "\n";
    }
    return out;
  };
  test::WriteBytes(dir / "s/lib.txt", prefixed(ReadBytes(dir / "s/DemoReferenceSpectra.txt")));
  const std::string real = PELORA_REAL_DATA;
  test::WriteBytes(dir / "real.txt", prefixed(ReadBytes(real + "/library/mpx_atr_polymers.txt")));
  test::WriteBytes(dir / "s/p.sample.json", R"j({"sample_name": "@SUM(A1)"})j");
  ASSERT_EQ(Cli("analyze --library s/lib.txt --project s/p.ini s/demo_xy_*.spe").status, 0);
  ASSERT_EQ(Cli("report --project s/p.ini --out rep").status, 0);
  ASSERT_EQ(Cli("summary s/p.ini --out all.csv").status, 0);
  ASSERT_EQ(Cli("detect --project s/p.ini --csv r.csv --all-particles --pixels px.csv").status, 0);
  ASSERT_EQ(Cli("pipeline-export --project s/p.ini pipe.csv").status, 0);
  ASSERT_EQ(
      Cli("match '" + real + "/spectra/mpx_PS_atr.csv' --library real.txt --out res.csv").status,
      0);

  const std::pair<const char*, char> files[] = {
      {"rep/summary.csv", ','}, {"rep/particles_extended.csv", ','},
      {"all.csv", ','},         {"r.csv", ','},
      {"px.csv", ','},          {"pipe.csv", ';'},
      {"res.csv", ','}};
  for (const auto& [file, sep] : files) {
    int escaped = 0;
    for (const std::string& line : Lines(ReadBytes(dir / file)))
      for (const std::string& cell : Cells(line, sep)) {
        if (cell.empty()) continue;
        EXPECT_TRUE(prefixes.find(cell[0]) == std::string::npos || IsNumber(cell))
            << file << ": " << cell;
        escaped +=
            cell.size() > 1 && cell[0] == '\'' && prefixes.find(cell[1]) != std::string::npos;
      }
    EXPECT_GT(escaped, 0) << file;
  }
  EXPECT_NE(ReadBytes(dir / "rep/summary.csv").find("'@SUM(A1),'=pe,"), std::string::npos);
  // The page escapes for HTML and needs no apostrophe.
  const std::string html = ReadBytes(dir / "rep/report.html");
  EXPECT_NE(html.find("@SUM(A1)"), std::string::npos);
  EXPECT_EQ(html.find("'@SUM(A1)"), std::string::npos);
}

// The particle report files as detect writes them for the demo sample, before this report
// existed; the report beside them leaves them so.
TEST_F(ReportCommands, TheParticleReportFilesStayByteForByte) {
  Sample("s", 1);
  const std::string detect =
      "detect --project s/p.ini --csv r.csv --all-particles --pixels px.csv --pmp p.pmp";
  ASSERT_EQ(Cli(detect).status, 0);
  const std::map<std::string, std::uint64_t> stored = {{"r.csv", 5575336133661521451ull},
                                                       {"px.csv", 13593145291978013438ull},
                                                       {"p.pmp", 14587517114270862097ull}};
  std::map<std::string, std::string> before;
  for (const auto& [f, sum] : stored) {
    before[f] = ReadBytes(dir / f);
    EXPECT_EQ(Fnv1a(before[f]), sum) << f;
  }
  ASSERT_EQ(Cli("report --project s/p.ini --pmp p.pmp --out .").status, 0);
  ASSERT_EQ(Cli("particles --project s/p.ini --pmp p.pmp --csv r2.csv --all-particles").status, 0);
  for (const auto& [f, bytes] : before) EXPECT_EQ(ReadBytes(dir / f), bytes) << f;
  EXPECT_EQ(ReadBytes(dir / "r2.csv"), before["r.csv"]);
}

}  // namespace
}  // namespace pelora
