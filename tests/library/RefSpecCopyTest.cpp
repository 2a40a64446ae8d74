// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecCopy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/Errors.h"
#include "library/RefSpecFile.h"
#include "library/RefSpecLoader.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using ::testing::HasSubstr;

const std::string kRealLibrary = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t s = 0, e;
  while ((e = bytes.find("\r\n", s)) != std::string::npos) {
    out.push_back(bytes.substr(s, e - s));
    s = e + 2;
  }
  EXPECT_EQ(s, bytes.size()) << "every line ends with CR LF";
  return out;
}

TEST(RefSpecCopy, ConvertsValuesAndKeepsTheKeyLines) {
  test::TempDir dir;
  std::string source = dir / "lib.txt";
  test::WriteBytes(source,
                   "SpectroscopyMode=A\t\t\n"
                   "MaterialGroup\tPE\tPP\n"
                   "1.RangeHigh\t3100\t3000\n"
                   "Wavenumber\tLDPE\tPP\n"
                   "1000\t1\t0\n"
                   "1001,5\t0,5\t\n"
                   "1003\t-1\t2\n");
  auto written = WriteConvertedRefSpectra({source, dir.Path() + "out", "A", "%T"});
  EXPECT_EQ(std::filesystem::path(written),
            std::filesystem::path(dir.Path() + "out/lib.txt"));  // either separator
  auto lines = Lines(test::ReadBytes(written));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "SpectroscopyMode=%T\t\t");
  EXPECT_EQ(lines[1], "MaterialGroup\tPE\tPP");  // key lines as they were, letter case too
  EXPECT_EQ(lines[2], "1.RangeHigh\t3100\t3000");
  EXPECT_EQ(lines[3], "Wavenumber\tLDPE\tPP");
  EXPECT_EQ(lines[4], "1000\t10\t100");
  EXPECT_EQ(lines[5],
            "1001,5\t" + std::string("31,62278") + "\t");  // a comma cell stays a comma cell
  EXPECT_EQ(lines[6], "1003\t1000\t1");

  // The copy is a library in the new mode: loaded as "%T" into "A" it gives the values back.
  RefSpecReadOptions o;
  o.RawMode = ReadRefSpecRawMode(lines);
  o.ConvMode = "A";
  EXPECT_EQ(o.RawMode, "%T");
  auto lib = ReadRefSpecLines(lines, written, o);
  EXPECT_NEAR(lib.RefSpec[0].wR[0][0], 1.f, 1e-6);
  EXPECT_NEAR(lib.RefSpec[0].wR[1][0], 0.5f, 1e-6);
  EXPECT_EQ(lib.RefSpec[1].Group, "pp");
  EXPECT_FLOAT_EQ(lib.RefSpec[1].r[0][0], 3000.f);
}

TEST(RefSpecCopy, ConversionRows) {
  struct Case {
    const char* from;
    const char* to;
    const char* cell;
    const char* expected;
  };
  const Case cases[] = {
      {"T", "A", "0.1", "1"},
      {"T", "A", "0", "7"},
      {"%T", "A", "0", "9"},
      {"%T", "A", "10", "1"},
      {"T", "%T", "0.5", "50"},
      {"%T", "T", "50", "0.5"},
      {"A", "T", "2", "0.01"},
      {"A", "T", "0.000266", "0.9993877"},
      {"A", "A", "0.000266000", "0.000266000"},  // the same mode copies the cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " of " + c.cell);
    test::TempDir dir;
    std::string source = dir / "lib.txt";
    test::WriteBytes(source, std::string("Wavenumber\tX\r\n1\t") + c.cell + "\r\n");
    auto lines =
        Lines(test::ReadBytes(WriteConvertedRefSpectra({source, dir / "out", c.from, c.to})));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              std::string("SpectroscopyMode=") + c.to + "\t");  // a file without mode line gets one
    EXPECT_EQ(lines[2], std::string("1\t") + c.expected);
  }
}

TEST(RefSpecCopy, RefusesWithoutWritingAnything) {
  test::TempDir dir;
  std::string source = dir / "lib.txt";
  test::WriteBytes(source, "Wavenumber\tX\r\n1\t0.5\r\n2\tn/a\r\n");
  try {
    WriteConvertedRefSpectra({source, dir / "out", "T", "A"});
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_THAT(e.what(), HasSubstr("line 3"));
    EXPECT_THAT(e.what(), HasSubstr("'n/a'"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "out/lib.txt"));

  test::WriteBytes(source, "Wavenumber\tX\r\n1\t0.5\r\n");
  EXPECT_THROW(WriteConvertedRefSpectra({source, dir.Path(), "T", "A"}),
               IoError);  // would replace itself
  EXPECT_EQ(test::ReadBytes(source), "Wavenumber\tX\r\n1\t0.5\r\n");
  EXPECT_THROW(WriteConvertedRefSpectra({source, dir / "out", "T", "R"}), ConvertError);
  EXPECT_THROW(WriteConvertedRefSpectra({dir / "none.txt", dir / "out", "T", "A"}), IoError);
  test::WriteBytes(dir / "nohead.txt", "1\t2\r\n");
  EXPECT_THROW(WriteConvertedRefSpectra({dir / "nohead.txt", dir / "out", "T", "A"}), IoError);
}

TEST(RefSpecCopy, ConversionWindowOk) {
  test::TempDir dir;
  Workspace ws;
  ws.Library.SpecRefRawMode = "A";
  ws.Library.SpecRefConvMode = "A";
  TestHost host;
  test::WriteBytes(dir / "blocker", "a file where the folder should be");
  EXPECT_THAT(
      [&] {
        SaveConvertedRefSpectra(host, {kRealLibrary, dir.Path() + "blocker/sub", "A", "T"});
      },
      testing::ThrowsMessage<IoError>(
          testing::StartsWith("'" + dir.Path() + "blocker/sub': Directory could not be created")));

  const std::string written =
      SaveConvertedRefSpectra(host, {kRealLibrary, dir.Path() + "new/deeper", "A", "T"});
  EXPECT_FALSE(host.Busy);
  // The library in memory was not converted, so its modes stay.
  EXPECT_EQ(ws.Library.SpecRefConvMode, "A");

  // The real library copied to "T" and loaded back into "A" gives its values again.
  Workspace a, t;
  TestHost h;
  h.ReferenceModesAnswers = {ReferenceModesChoice{"A", "A"}, ReferenceModesChoice{"T", "A"}};
  ASSERT_TRUE(LoadRefSpectra(a.User.Settings, a.Library, a.Analysis, h, kRealLibrary));
  ASSERT_TRUE(LoadRefSpectra(t.User.Settings, t.Library, t.Analysis, h, written));
  ASSERT_EQ(t.Library.RefSpectraCount, 6u);
  EXPECT_EQ(t.Library.RefSpecGroup.size(), 5u);
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(t.Library.RefSpec[r].r, a.Library.RefSpec[r].r);
    EXPECT_EQ(t.Library.RefSpec[r].c, a.Library.RefSpec[r].c);
    for (std::size_t k = 0; k < a.Library.RefSpec[r].wR.size(); k += 97)
      EXPECT_NEAR(t.Library.RefSpec[r].wR[k][0], a.Library.RefSpec[r].wR[k][0],
                  2e-7 + 1e-3 * a.Library.RefSpec[r].wR[k][0]);
  }
}

TEST(RefSpecCopy, WindowStartsOnTheFilesMode) {
  Workspace ws;
  ws.Library.SpecRefRawMode = "%T";
  ws.Library.SpecRefConvMode = "A";
  auto modes = InitialRefSpecCopyModes(ws.Library);
  EXPECT_EQ(modes.FromMode, "%T");
  EXPECT_EQ(modes.ToMode, "%T");
  ws.Library.SpecRefRawMode = "";
  EXPECT_EQ(InitialRefSpecCopyModes(ws.Library).FromMode, "A");
  EXPECT_EQ(ReadRefSpecFileMode(kRealLibrary), "A");
}

}  // namespace
}  // namespace pelora
