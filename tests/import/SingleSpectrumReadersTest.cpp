// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SingleSpectrumReaders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/TextFile.h"
#include "import/JcampText.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;

std::vector<std::string> Lines(const std::string& text) {
  return SplitLines(text);
}

using test::ErrorOf;

// ---- data lines -------------------------------------------------------------------------

TEST(JcampText, DataLinesGiveTheSameOrdinatesWhateverTheSeparators) {
  struct Case {
    const char* line;
    std::vector<double> values;
  } cases[] = {
      {"4000 0.12 -0.05 0.33", {0.12, -0.05, 0.33}},
      {"4000 0.12-0.05 0.33", {0.12, -0.05, 0.33}},
      {"  4000   0.12  -0.05\t0.33  ", {0.12, -0.05, 0.33}},
      {"7498.99+1059714498+1066285291-7", {1059714498, 1066285291, -7}},
      {"-12.5 3 4", {3, 4}},
      {"600 1.5E-05 -2e+3", {1.5e-5, -2000}},
      {"4000", {}},
  };
  for (const auto& c : cases) {
    std::vector<double> out;
    AppendOrdinates(c.line, out, "a.dx", 7);
    ASSERT_EQ(out.size(), c.values.size()) << c.line;
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.values[i]) << c.line;
  }
}

TEST(JcampText, APieceThatIsNotANumberNamesFileAndLine) {
  std::vector<double> out;
  for (const char* bad : {"4000 12 A3", "4000 1.2.3", "4000 12 ++5", "4000 nan", "4000 @J2"}) {
    std::string msg = ErrorOf([&] { AppendOrdinates(bad, out, "dir/x.dx", 12); });
    EXPECT_NE(msg.find("'dir/x.dx': line 12"), std::string::npos) << bad << " -> " << msg;
  }
}

TEST(JcampText, LabelValueIsCutTrimmedAndTakesCommasAsPoints) {
  EXPECT_EQ(LabelValue("##FIRSTX= 3999,6", 14), "3999.6");
  EXPECT_EQ(LabelValue("##YUNITS=ABSORBANCE UNITS AND MORE TEXT", 20), "ABSORBANCE UNITS AND");
  EXPECT_EQ(LabelValue("##DELTAX=-1.928562123456789", 14), "-1.92856212345");
  EXPECT_EQ(LabelValue("no equals sign", 14), "");
}

// ---- .dx ----------------------------------------------------------------------------------

std::string DxText(const std::string& header, const std::string& data) {
  return "##TITLE=test\n" + header + "##XYDATA=(X++(Y..Y))\n" + data + "##END=\n";
}

TEST(SingleSpectrumDx, DescendingFileAscendsWithTheFirstValueAtTheTop) {
  std::string data;
  for (int i = 0; i < 1701; ++i)
    data += std::to_string(4000 - 2 * i) + " " + std::to_string(i) + "\n";
  auto d = ParseSingleSpectrumDx(
      Lines(DxText("##FIRSTX=4000\n##LASTX=600\n##DELTAX=-2\n##NPOINTS=1701\n##YFACTOR=0.5\n"
                   "##YUNITS=ABSORBANCE\n",
                   data)),
      "d.dx");
  ASSERT_EQ(d.WaveNo.size(), 1701u);
  EXPECT_EQ(d.WaveNo[0], 600.f);
  EXPECT_EQ(d.WaveNo[1700], 4000.f);
  EXPECT_EQ(d.Values[1700], 0.f);  // the first Y value of the data
  EXPECT_EQ(d.Values[0], 850.f);   // the last, 1700 * 0.5
  EXPECT_EQ(d.RawMode, "A");
}

TEST(SingleSpectrumDx, AscendingFileKeepsFileOrderAndMultipliesByYFactor) {
  auto d = ParseSingleSpectrumDx(
      Lines(DxText("##FIRSTX=1000\n##LASTX=1006\n##DELTAX=2\n##NPOINTS=4\n##YFACTOR=0.001\n"
                   "##YUNITS=TRANSMITTANCE\n",
                   "1000 120 -50\n##$comment inside the data\n1004 330-7\n")),
      "a.dx");
  EXPECT_EQ(d.WaveNo, (std::vector<float>{1000, 1002, 1004, 1006}));
  EXPECT_EQ(d.Values, (std::vector<float>{0.12f, -0.05f, 0.33f, -0.007f}));
  EXPECT_EQ(d.RawMode, "T");
}

TEST(SingleSpectrumDx, BadFilesGiveClearErrors) {
  const std::string head = "##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1\n";
  struct Case {
    std::string text;
    std::string expect;
  } cases[] = {
      {"##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1\n##XYDATA=(X++(Y..Y))"
       "\n1000 1 2\n",
       "without a \"##END=\""},
      {DxText(head, "1000 1 2 3\n"), "more values than ##NPOINTS=2"},
      {DxText(head, "1000 1\n"), "holds 1 values where ##NPOINTS says 2"},
      {DxText("##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1\n", "1000 1 2\n"),
       "\"##FIRSTX\""},
      {DxText(head, "1000 1 x\n"), "line 8: 'x' is not a number"},
      {"##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1\n", "\"##XYDATA\""},
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=two\n##YFACTOR=1\n",
              "1000 1 2\n"),
       "##NPOINTS"},
      // A factor that turns every value into an infinity, a NaN or 0 reads but scores nothing.
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=inf\n",
              "1000 1 2\n"),
       "##YFACTOR: INF is not a finite number"},
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=nan\n",
              "1000 1 2\n"),
       "##YFACTOR: NAN is not a finite number"},
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=0\n", "1000 1 2\n"),
       "##YFACTOR: 0 is not a finite number other than 0"},
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1e30\n",
              "1000 1 1e10\n"),
       "value 2 of ##XYDATA times ##YFACTOR: 1E+40 is too large"},
      {DxText("##FIRSTX=1000\n##LASTX=1002\n##DELTAX=1e39\n##NPOINTS=2\n##YFACTOR=1\n",
              "1000 1 2\n"),
       "the wavenumber of point 2: 1E+39"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] { ParseSingleSpectrumDx(Lines(c.text), "bad.dx"); });
    EXPECT_NE(msg.find("'bad.dx'"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
  }
}

TEST(SingleSpectrumDx, AHeaderRealThatIsNotANumberHasItsOwnMessage) {
  try {
    ParseSingleSpectrumDx(
        Lines(DxText("##FIRSTX=12a\n##LASTX=1002\n##DELTAX=2\n##NPOINTS=2\n##YFACTOR=1\n",
                     "1000 1 2\n")),
        "e.dx");
    FAIL();
  } catch (const DxEntryError& e) {
    EXPECT_EQ(e.Text(), "The .dx file had an invalid entry. 12a should be a real number");
    EXPECT_NE(std::string(e.what()).find("'e.dx'"), std::string::npos);
  }
}

TEST(SingleSpectrumDx, ReadsTheRealNicoletSpectrum) {
  auto d = ReadSingleSpectrumDx(std::string(PELORA_REAL_DATA) + "/jcamp/SBO.jdx");
  ASSERT_EQ(d.WaveNo.size(), 1868u);
  EXPECT_NEAR(d.WaveNo.front(), 399.212341, 1e-3);
  EXPECT_NEAR(d.WaveNo.back(), 399.212341 + 1867 * 1.928562, 1e-2);
  EXPECT_NEAR(d.WaveNo.back(), 3999.837646, 0.05);
  EXPECT_NEAR(d.Values.front(), 94453928 * 1e-8, 1e-6);  // the first ordinate of the file
  EXPECT_NEAR(d.Values.back(), 100083936 * 1e-8, 1e-6);
  EXPECT_EQ(d.RawMode, "T");
}

TEST(SingleSpectrumDx, ReadsTheRealPackedDescendingSpectrum) {
  auto d = ReadSingleSpectrumDx(std::string(PELORA_REAL_DATA) + "/jcamp/fitr_nitrocellulose.jdx");
  ASSERT_EQ(d.WaveNo.size(), 7154u);
  EXPECT_LT(d.WaveNo.front(), d.WaveNo.back());
  EXPECT_NEAR(d.WaveNo.front(), 7498.994 - 7153 * 0.96450084, 0.05);
  EXPECT_NEAR(d.WaveNo.back(), 7498.994, 1e-3);
  // The first ordinate of the file (at 7498.99) lands at the top.
  EXPECT_NEAR(d.Values.back(), 1059714498 * 6.5086409e-10, 1e-6);
  EXPECT_NEAR(d.Values.back(), 0.68973011, 1e-4);  // ##FIRSTY
  EXPECT_NEAR(d.Values.front(), 62840942 * 6.5086409e-10, 1e-6);
  EXPECT_EQ(d.RawMode, "T");
}

// ---- .csv ---------------------------------------------------------------------------------

TEST(SingleSpectrumCsv, SeparatorsFollowTheSystemsDecimalSeparator) {
  struct Case {
    char sep;
    const char* text;
    std::vector<float> wave, value;
  } cases[] = {
      {'.', "cm-1,A\n1800,0.5\n1802,0.25,extra\n", {1800, 1802}, {0.5f, 0.25f}},
      {'.', "h\n1800,5;0,123\n1802,5;0,25\n", {1800.5f, 1802.5f}, {0.123f, 0.25f}},
      {',', "h\n1800,5;0,123\n1802,5;0,25\n", {1800.5f, 1802.5f}, {0.123f, 0.25f}},
      {',', "h\n1800.5;0.123\n1802.5;0.25\n", {1800.5f, 1802.5f}, {0.123f, 0.25f}},
      {'.', "h\n1804,3\n1802,2\n1800,1\n\n", {1800, 1802, 1804}, {1, 2, 3}},  // exported downwards
  };
  for (const auto& c : cases) {
    auto d = ParseSingleSpectrumCsv(Lines(c.text), c.sep, "s.csv");
    EXPECT_EQ(d.WaveNo, c.wave) << c.text;
    EXPECT_EQ(d.Values, c.value) << c.text;
    EXPECT_FALSE(d.RawMode);
  }
}

TEST(SingleSpectrumCsv, BadLinesNameFileAndLine) {
  struct Case {
    char sep;
    const char* text;
    const char* expect;
  } cases[] = {
      {'.', "h\n1800,0.5\n1802,abc\n", "'s.csv': line 3"},
      {'.', "h\n1800\n", "'s.csv': line 2"},
      {',', "h\n1800,0;0,5\n1802.0,0.5\n", "'s.csv': line 3"},
      {'.', "h\n", "holds no spectrum points"},
      {'.', "h\n1800,1\n1802,2\n1801,3\n", "neither ascend nor descend"},
      {'.', "h\n1800,0.5\n1802,nan\n", "'s.csv': line 3: NAN is not a finite number"},
      {'.', "h\n1800,0.5\n1802,-inf\n", "'s.csv': line 3: -INF is not a finite number"},
      {'.', "h\nnan,0.5\n1802,1\n", "'s.csv': line 2: NAN is not a finite number"},
      {',', "h\n1800;1e39\n", "'s.csv': line 2: 1E+39 is too large"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] { ParseSingleSpectrumCsv(Lines(c.text), c.sep, "s.csv"); });
    EXPECT_NE(msg.find(c.expect), std::string::npos) << c.text << " -> " << msg;
  }
}

TEST(SingleSpectrumCsv, RealQueriesAreReadAscending) {
  for (const char* name : {"HDPE", "LDPE", "PET", "PLA", "PP", "PS"}) {
    auto d = ReadSingleSpectrumCsv(
        std::string(PELORA_REAL_DATA) + "/spectra/mpx_" + name + "_atr.csv", '.');
    ASSERT_EQ(d.WaveNo.size(), 3451u) << name;
    EXPECT_EQ(d.WaveNo.front(), 550.f) << name;
    EXPECT_EQ(d.WaveNo.back(), 4000.f) << name;
  }
  auto hdpe =
      ReadSingleSpectrumCsv(std::string(PELORA_REAL_DATA) + "/spectra/mpx_HDPE_atr.csv", '.');
  EXPECT_FLOAT_EQ(hdpe.Values.back(), 0.001110697485471046f);  // the file's first row, at 4000
}

TEST(SingleSpectrumCsv, AMissingFileIsNamed) {
  std::string msg = ErrorOf([] { ReadSingleSpectrumCsv("/nonexistent/q.csv", '.'); });
  EXPECT_NE(msg.find("/nonexistent/q.csv"), std::string::npos);
}

TEST(SingleSpectrumReaders, AFolderGivenForTheFileIsNamed) {
  TempDir dir;
  const std::string folder = dir / "q.csv";
  std::filesystem::create_directories(folder);
  const std::string expect = "'" + folder + "': is a directory, not a file";
  EXPECT_EQ(ErrorOf([&] { ReadSingleSpectrumCsv(folder, '.'); }), expect);
  EXPECT_EQ(ErrorOf([&] { ReadSingleSpectrumDx(folder); }), expect);
  EXPECT_EQ(ErrorOf([&] { ReadSingleSpectrumJcm(folder, '.'); }), expect);
}

// ---- .jcm ---------------------------------------------------------------------------------

TEST(SingleSpectrumJcm, TabSeparatedPairsUpToEnd) {
  const char* text = "##TITLE=x\n##XYDATA=(XY..XY)\n1000,5\t0,25\n1002.5\t0.5\n##END=\n";
  for (char sep : {'.', ','}) {
    auto d = ParseSingleSpectrumJcm(Lines(text), sep, "j.jcm");
    EXPECT_EQ(d.WaveNo, (std::vector<float>{1000.5f, 1002.5f}));
    EXPECT_EQ(d.Values, (std::vector<float>{0.25f, 0.5f}));
  }
  auto down = ParseSingleSpectrumJcm(Lines("##XYDATA\n1004\t3\n1002\t2\n##END\n"), '.', "j.jcm");
  EXPECT_EQ(down.WaveNo, (std::vector<float>{1002, 1004}));
  EXPECT_EQ(down.Values, (std::vector<float>{2, 3}));
}

TEST(SingleSpectrumJcm, BadFilesGiveClearErrors) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"##XYDATA\n1000\t1\n1002\t2\n", "without a \"##END\""},
      {"1000\t1\n##END\n", "\"##XYDATA\""},
      {"##XYDATA\n1000 1\n##END\n", "line 2"},
      {"##XYDATA\n1000\tq\n##END\n", "line 2"},
      {"##XYDATA\n1000\t1\n1002\tnan\n##END\n", "'j.jcm': line 3: NAN is not a finite number"},
      {"##XYDATA\ninf\t1\n##END\n", "'j.jcm': line 2: INF is not a finite number"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] { ParseSingleSpectrumJcm(Lines(c.text), '.', "j.jcm"); });
    EXPECT_NE(msg.find("'j.jcm'"), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
  }
}

TEST(SingleSpectrumReaders, FileConveniencesReadCrLfAndBom) {
  TempDir dir;
  WriteBytes(dir / "s.jcm", "\xEF\xBB\xBF##XYDATA\r\n1000\t1\r\n1002\t2\r\n##END\r\n");
  auto d = ReadSingleSpectrumJcm(dir / "s.jcm", '.');
  EXPECT_EQ(d.WaveNo, (std::vector<float>{1000, 1002}));
}

}  // namespace
}  // namespace pelora
