// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "project/PipelineExport.h"
#include "project/PipelineResults.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Three tiles of 16 x 16 in a 2 x 2 mosaic (tile m 1, n 1 missing) and three
// references; reference k's raw r² at pixel (x, y) comes from `raw`.
struct ExportFixture {
  TempDir dir;
  Workspace ws;
  TestHost host;

  template <typename Raw, typename Deriv>
  void WriteRef(std::uint32_t k, Raw raw, Deriv deriv) {
    std::string bytes;
    for (const auto& tile : ws.Mosaic.FPAtiles) {
      std::vector<ProbabilityType> entries(256);
      for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) {
          entries[a * 16 + b].rPearson[0][0] = raw(tile.iZero + a, tile.jZero + b);
          entries[a * 16 + b].rPearson[0][1] = deriv(tile.iZero + a, tile.jZero + b);
        }
      const auto rec = EncodeProbTile(entries);
      bytes.append(rec.begin(), rec.end());
    }
    WriteBytes(ws.Analysis.ProbFiles[k], bytes);
  }

  ExportFixture() {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 32;
    for (auto [m, n] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
      TileType t;
      t.mTile = m;
      t.nTile = n;
      t.iZero = m * 16;
      t.jZero = n * 16;
      ws.Mosaic.FPAtiles.push_back(t);
    }
    ws.Library.RefSpectraCount = 3;
    ws.Library.RefSpec.resize(3);
    ws.Library.RefSpec[0].Heading = "PE; low density";
    ws.Library.RefSpec[1].Heading = "Unchecked";
    ws.Library.RefSpec[2].Heading = "PP";
    ws.Library.RefSpecChecked = {true, false, true};
    for (int k = 0; k < 3; ++k)
      ws.Analysis.ProbFiles.push_back(dir / ("Prob" + std::to_string(k) + ".prp"));
    WriteRef(
        0, [](int x, int) { return x < 8 ? 0.9f : 0.5f; },
        [](int, int y) { return y == 3 ? NAN : 0.4f; });
    WriteRef(
        1, [](int, int) { return 0.99f; }, [](int, int) { return 0.99f; });
    WriteRef(
        2, [](int x, int) { return x < 8 ? 0.9f : 0.7f; }, [](int, int) { return 0.6f; });
  }
};

TEST(PipelineExport, OrderBestReferenceTiesAndUncoveredPixels) {
  ExportFixture f;
  const std::string out = f.dir / "export.csv";
  ASSERT_TRUE(
      WritePipelineExport(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Process, f.host, out));
  const auto lines = ReadTextLines(out);
  ASSERT_EQ(lines.size(), 1025u);
  EXPECT_EQ(lines[0], "x;y;g1;p1;DatabaseID1;g2;p2;DatabaseID2");
  // x outer, y inner; equal raw r² keeps the lower index; the heading is written as stored.
  EXPECT_EQ(lines[1], "0;0;0.900000;PE; low density;0;0.600000;PP;2");
  EXPECT_EQ(lines[2], "0;1;0.900000;PE; low density;0;0.600000;PP;2");
  EXPECT_EQ(lines[1 + 10 * 32 + 5], "10;5;0.700000;PP;2;0.600000;PP;2");
  // The first reference's not-a-number gives way to the later number.
  EXPECT_EQ(lines[1 + 3], "0;3;0.900000;PE; low density;0;0.600000;PP;2");
  // Tile (1, 1) is not loaded: its pixels carry zeros and reference 0.
  EXPECT_EQ(lines[1 + 20 * 32 + 20], "20;20;0.000000;PE; low density;0;0.000000;PE; low density;0");
  for (const auto& l : lines) ASSERT_EQ(l.find("Unchecked"), std::string::npos);
  EXPECT_EQ(ReadBytes(out).find("\r\n"), lines[0].size());
}

TEST(PipelineExport, NoCheckedReferenceAbortAndShortFile) {
  {
    ExportFixture f;
    f.ws.Library.RefSpecChecked = {false, false, false};
    const std::string out = f.dir / "none.csv";
    ASSERT_TRUE(
        WritePipelineExport(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Process, f.host, out));
    EXPECT_EQ(ReadTextLines(out)[1], "0;0;0.000000;PE; low density;0;0.000000;PE; low density;0");
  }
  {
    ExportFixture f;
    f.host.OnProcessEvents = [&](int) { f.ws.Process.AbortProcess = true; };
    const std::string out = f.dir / "aborted.csv";
    EXPECT_FALSE(
        WritePipelineExport(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Process, f.host, out));
    EXPECT_FALSE(FileExists(out));
  }
  {
    ExportFixture f;
    WriteBytes(f.ws.Analysis.ProbFiles[2],
               ReadBytes(f.ws.Analysis.ProbFiles[2]).substr(0, 52 * 256 * 2));
    const std::string out = f.dir / "short.csv";
    try {
      WritePipelineExport(f.ws.Mosaic, f.ws.Library, f.ws.Analysis, f.ws.Process, f.host, out);
      FAIL();
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find("Prob2.prp"), std::string::npos);
    }
    EXPECT_FALSE(FileExists(out));
  }
}

TEST(PipelineResults, ReadsRowsIgnoresExtraFieldsAndStopsAtABadRow) {
  TempDir dir;
  const std::string path = dir / "results.txt";
  WriteBytes(path, "x;y;g;p;ID\r\n1;2;3;4;5\r\n10;20;30;40;50;extra\r\n7;8;x;1;1\r\n9;9;9;9;9\r\n");
  Workspace ws;
  PipelineReview review;
  try {
    LoadPipelineResults(ws.Particles, review, path);
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
  }
  ASSERT_EQ(ws.Particles.BRNpipeline.size(), 2u);
  EXPECT_EQ(ws.Particles.BRNpipeline[1].ID, 50);
  EXPECT_EQ(review.Entries[1], "10;20;30;40;50;extra");

  const std::pair<const char*, const char*> bad[] = {
      {"1;2;3;4;65536", "field 5"},
      {"1;2;3;4", "five fields"},
      {"-1;2;3;4;5", "field 1"},
  };
  for (const auto& [row, why] : bad) {
    WriteBytes(path, std::string("h\n") + row + "\n");
    try {
      LoadPipelineResults(ws.Particles, review, path);
      ADD_FAILURE() << row;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
  WriteBytes(path, "h\n" + std::string(252, ' ') + "1;2;3;4;5\n");
  EXPECT_THROW(LoadPipelineResults(ws.Particles, review, path), ConvertError);
}

TEST(PipelineResults, GradingReplacesEarlierGradeAndSavesTheList) {
  EXPECT_FLOAT_EQ(GradeOfPosition(0), 1.0f);
  EXPECT_FLOAT_EQ(GradeOfPosition(99), 0.01f);
  EXPECT_EQ(EvaluateCaption(50, ','), "Evaluate (e) 0,50");

  TempDir dir;
  const std::string path = dir / "results.txt";
  WriteBytes(path, "header\n1;2;3;4;5\n6;7;8;9;10;more\n");
  Workspace ws;
  ws.User.Format.DecimalSeparator = ',';
  PipelineReview review;
  LoadPipelineResults(ws.Particles, review, path);
  EXPECT_THAT([&] { EvaluatePipelineRow(ws.User.Format, ws.Particles, review); },
              testing::ThrowsMessage<RefusedError>(testing::StrEq("Select Listbox first")));

  review.Selected = 1;
  review.Position = 0;
  EvaluatePipelineRow(ws.User.Format, ws.Particles, review);
  EXPECT_EQ(review.Selected, 1);  // the last row stays selected
  review.Position = 75;
  EvaluatePipelineRow(ws.User.Format, ws.Particles, review);
  EXPECT_EQ(review.Entries[1], "6;7;8;9;10;more - 0,25");
  EXPECT_FLOAT_EQ(ws.Particles.BRNpipeline[1].Goodness, 0.25f);

  const std::string out = dir / "graded.txt";
  WriteGradedPipelineFile(ws.Particles, out);
  EXPECT_EQ(ReadBytes(out), "x;y;g;q;ID;Goodness\r\n1;2;3;4;5;0.00\r\n6;7;8;9;10;0.25\r\n");
}

TEST(PipelineResults, GradesFileGivesOnePositionPerRowAndNamesTheLineOfABadOne) {
  TempDir dir;
  const std::string path = dir / "grades.txt";
  WriteBytes(path, "0\r\n\r\n 99\r\n");
  EXPECT_EQ(ReadPipelineGrades(path, 2, "r.txt"), (std::vector<int>{0, 99}));
  struct Case {
    std::string text, expect;
  } bad[] = {
      {"0\n", "1 grades for 2 rows of 'r.txt'"},
      {"0\n1\n2\n", "3 grades for 2 rows"},
      {"0\n\n100\n", "line 3"},  // blank lines count in the line number
      {"0\nx\n", "line 2"},
      {"-1\n0\n", "line 1"},
  };
  for (const auto& c : bad) {
    WriteBytes(path, c.text);
    try {
      ReadPipelineGrades(path, 2, "r.txt");
      ADD_FAILURE() << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace pelora
