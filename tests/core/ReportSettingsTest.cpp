// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReportSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DefaultsFile.h"
#include "core/Errors.h"
#include "core/Workspace.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(ReportSettings, EdgesAreNumbersThatIncrease) {
  struct Good {
    const char* text;
    std::vector<double> edges;
  };
  for (const Good& c :
       std::vector<Good>{{"10,20,50", {10, 20, 50}},
                         {" 10 ; 20.5 ,  1e3", {10, 20.5, 1000}},
                         {"5,", {5}},
                         // The presets by name, case ignored; a name that is none is no number.
                         {"california", {1, 20, 212, 500}},
                         {" California ", {1, 20, 212, 500}},
                         {"standard", {10, 20, 50, 100, 200, 500, 1000, 5000}}})
    EXPECT_EQ(ParseSizeClassEdges(c.text), c.edges) << c.text;

  struct Bad {
    const char* text;
    bool convert;       // ConvertError, else RangeError
    const char* shown;  // what the message must name
  };
  for (const Bad& c : std::vector<Bad>{{"10,abc,50", true, "'abc' is not a number"},
                                       {"californa", true, "nor a preset: california"},
                                       {"10,20,15", false, "15 follows 20"},
                                       {"10,10", false, "10 follows 10"},
                                       {"0,10", false, "0 is not above 0"},
                                       {"-5", false, "-5 is not above 0"},
                                       {" , ", false, "at least one edge"}}) {
    try {
      ParseSizeClassEdges(c.text);
      ADD_FAILURE() << c.text;
    } catch (const ConvertError& e) {
      EXPECT_TRUE(c.convert) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
    } catch (const RangeError& e) {
      EXPECT_FALSE(c.convert) << c.text;
      EXPECT_NE(std::string(e.what()).find("Size class edges"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.shown), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ParseSizeClassEdges(FormatSizeClassEdges({0.5, 10, 2500})),
            (std::vector<double>{0.5, 10, 2500}));
}

TEST(ReportSettings, FibreRatioInTheUsersSeparatorAndAboveOne) {
  EXPECT_DOUBLE_EQ(ParseFibreRatio("2,5", ','), 2.5);
  EXPECT_DOUBLE_EQ(ParseFibreRatio(" 3 ", '.'), 3);
  EXPECT_THROW(ParseFibreRatio("2,5", '.'), ConvertError);
  EXPECT_THROW(ParseFibreRatio("x", '.'), ConvertError);
  EXPECT_THROW(ParseFibreRatio("1", '.'), RangeError);
  EXPECT_THROW(ParseFibreRatio("nan", '.'), Error);
}

// The file beside the defaults file: written, read back at start, and a broken one
// named with its line while the run goes on with the defaults.
TEST(ReportSettings, FileBesideTheDefaultsRoundTripsAndABrokenOneIsNamed) {
  TempDir dir;
  Workspace ws;
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
  ReadDefaultsAtStart(ws.User);
  EXPECT_EQ(ws.User.Report, ReportSettings{});  // no file: the defaults

  ws.User.Report.sizeClassEdgesUm = {25, 100.5};
  ws.User.Report.fibreRatio = 4.5;
  WriteReportSettings(ws.User);
  const std::string file = dir / "UserReport.ini";
  EXPECT_EQ(ReadBytes(file), "SizeClassEdgesUm=25,100.5\r\nFibreRatio=4.5\r\n");
  Workspace again;
  again.User.DefaultsFileName = ws.User.DefaultsFileName;
  ReadDefaultsAtStart(again.User);
  EXPECT_EQ(again.User.Report, ws.User.Report);

  WriteBytes(file, "FibreRatio=3\nSizeClassEdgesUm=10,5\n");
  try {
    ReadReportSettingsFile(file);
    ADD_FAILURE();
  } catch (const RangeError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("UserReport.ini"), std::string::npos) << m;
    EXPECT_NE(m.find("line 2"), std::string::npos) << m;
    EXPECT_NE(m.find("5 follows 10"), std::string::npos) << m;
  }
  ReadDefaultsAtStart(again.User);
  EXPECT_EQ(again.User.Report, ReportSettings{});
  EXPECT_EQ(ReadBytes(file), "FibreRatio=3\nSizeClassEdgesUm=10,5\n");  // kept for the user
  WriteBytes(file, "Colour=red\r\n");
  EXPECT_THROW(ReadReportSettingsFile(file), ConvertError);
}

}  // namespace
}  // namespace pelora
