// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/MachineDataPrompt.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "import/ImportFixture.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::Choice;

TEST(MachineDataPrompt, ListsAndSelections) {
  struct Case {
    std::string raw, conv;
    std::string firstItem;
    int rawItem, convItem;
  } cases[] = {
      {"A", "A", "A: Absorbance. Your data are >0 [A=log(1/T)]", 0, 0},
      {"%T", "T", "A: Absorbance. Your data are >0 [A=log(1/T)]", 2, 1},
      {"R", "%R", "log(1/R): Apparent absorbance. Your data are >0", 1, 2},
      {"log(1/R)", "", "log(1/R): Apparent absorbance. Your data are >0", 0,
       0},  // no mode: the first item
      {"counts", "A", "", -1, -1},
  };
  for (const auto& c : cases) {
    Workspace ws;
    ws.Mosaic.SpecFPArawMode = c.raw;
    ws.Mosaic.SpecFPAConvMode = c.conv;
    auto v = InitialMachineDataPrompt(ws.User.Format.DecimalSeparator, ws.Mosaic, 3, true);
    EXPECT_EQ(v.RawModeItems.empty() ? "" : v.RawModeItems[0], c.firstItem) << c.raw;
    EXPECT_EQ(v.ConvModeItems, v.RawModeItems);
    EXPECT_EQ(v.RawModeItem, c.rawItem) << c.raw;
    EXPECT_EQ(v.ConvModeItem, c.convItem) << c.raw;
  }
  EXPECT_EQ(ModeListItems("%R")[2], "%R: Percent reflectance. Your data are 0-100");
  EXPECT_EQ(ModeListItems("T")[1], "T: Transmittance. Your data are 0-1");
}

TEST(MachineDataPrompt, ShowAndOk) {
  Workspace ws;
  ws.Mosaic.FPAresolution = 5.5f;
  ws.User.Format.DecimalSeparator = ',';
  auto v = InitialMachineDataPrompt(ws.User.Format.DecimalSeparator, ws.Mosaic, 1, true);
  EXPECT_EQ(v.FPAsizeItem, 1);  // no flag set: the last selection stays
  EXPECT_EQ(v.PixelSizeText, "5,500");
  SetFPAsize(ws.Mosaic, 64);
  EXPECT_EQ(
      InitialMachineDataPrompt(ws.User.Format.DecimalSeparator, ws.Mosaic, 1, true).FPAsizeItem, 2);

  ws.Mosaic.SpecFPArawMode = "R";
  StoreMachineDataAnswer(ws.User.Format.DecimalSeparator, ws.Mosaic, 0, "6,25", 2, 0);
  EXPECT_EQ(ws.Mosaic.FPAsize, 16);
  EXPECT_TRUE((ws.Mosaic.FPAsize == 16));
  EXPECT_FALSE((ws.Mosaic.FPAsize == 64));
  EXPECT_FLOAT_EQ(ws.Mosaic.FPAresolution, 6.25f);
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "%T");  // reflectance items store the absorbance modes
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "A");
  // A pixel size that is no number changes nothing.
  EXPECT_THROW(StoreMachineDataAnswer(ws.User.Format.DecimalSeparator, ws.Mosaic, 3, "abc", 0, 0),
               ConvertError);
  EXPECT_EQ(ws.Mosaic.FPAsize, 16);
  EXPECT_FLOAT_EQ(ws.Mosaic.FPAresolution, 6.25f);
  // An empty list leaves its mode.
  ws.Mosaic.SpecFPAConvMode = "x";
  StoreMachineDataAnswer(ws.User.Format.DecimalSeparator, ws.Mosaic, 3, "1", -1, -1);
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "x");
}

TEST(MachineDataPrompt, ThroughTheHost) {
  Workspace ws;
  TestHost host;
  SetFPAsize(ws.Mosaic, 32);
  ws.Mosaic.FPAresolution = 4;
  ws.Mosaic.SpecFPArawMode = "log(1/R)";
  ws.Mosaic.SpecFPAConvMode = "%R";
  host.MachineDataAnswers.push_back(Choice(128, 7.5f, "R", "log(1/R)"));
  ASSERT_TRUE(AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, true));
  EXPECT_EQ(host.MachineDataShown[0].FPAsize, 32);
  EXPECT_EQ(host.MachineDataShown[0].RawMode, "log(1/R)");
  EXPECT_EQ(ws.Mosaic.FPAsize, 128);
  EXPECT_TRUE((ws.Mosaic.FPAsize == 128) && !(ws.Mosaic.FPAsize == 32));
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "T");
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "A");

  // Raw list disabled: the file's mode stays whatever the answer says.
  ws.Mosaic.SpecFPArawMode = "%T";
  host.MachineDataAnswers.push_back(Choice(16, 1, "A", "T"));
  ASSERT_TRUE(AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, false));
  EXPECT_EQ(ws.Mosaic.SpecFPArawMode, "%T");
  EXPECT_EQ(ws.Mosaic.SpecFPAConvMode, "T");

  host.MachineDataAnswers.push_back(Choice(48, 1, "A", "A"));
  EXPECT_THROW(AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, true),
               RangeError);
  host.MachineDataAnswers.push_back(std::nullopt);
  EXPECT_FALSE(AskMachineData(ws.User.Format.DecimalSeparator, ws.Mosaic, ws.Import, host, true));
  EXPECT_EQ(ws.Mosaic.FPAsize, 16);
}

}  // namespace
}  // namespace pelora
