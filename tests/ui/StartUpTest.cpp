// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "core/DefaultsFile.h"
#include "support/Version.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MainWindow.h"
#include "ui/ProgressPanel.h"
#include "ui/RadioGroup.h"
#include "ui/SpectrumChart.h"
#include "ui/SpectrumChartsPanel.h"

namespace pelora::test {
namespace {

TEST(StartUp, EmptyFolderGetsTheDefaultsFileAndSecondDerivatives) {
  DesktopFixture f;
  const std::string usd = f.dir / "UserDefault.usd";
  ASSERT_TRUE(std::filesystem::exists(usd));
  EXPECT_EQ(std::filesystem::file_size(usd), 100u);
  EXPECT_EQ(ReadBytes(usd)[0], 9);
  ui::MainWindow& w = *f.desktop->Main;
  EXPECT_EQ(w.SpectraOrderRadioGroup->ItemIndex(), 1);
  EXPECT_EQ(w.Charts->SpecBChart()->Title().toStdString(), "2nd derivative of the spectrum");
  EXPECT_EQ(w.windowTitle(), QString::fromStdString(test::kCaptionStart));
  EXPECT_EQ(w.StringGridRanges->Cell(0, 1), "1st range");
  EXPECT_EQ(w.StringGridRanges->Cell(2, 0), "Low bound");
  EXPECT_EQ(w.StringGridCorrelations->Cell(4, 0), QString::fromUtf8("Pearson r\u00b2"));
  EXPECT_EQ(w.StringGridWeights->Cell(2, 0), "Weight 2nd");
  EXPECT_TRUE(w.Progress->State().isEmpty());
}

TEST(StartUp, ShortDefaultsFileIsReplacedAndAGoodOneIsRead) {
  Application();
  TempDir dir;
  ScopedWorkingFolder inDir(dir.Path());
  WriteBytes(dir / "UserDefault.usd", std::string(50, '\x07'));
  {
    Workspace ws;
    TestHost host;
    ui::Desktop d(ws, &host);
    EXPECT_EQ(std::filesystem::file_size(dir / "UserDefault.usd"), 100u);
    EXPECT_EQ(ws.User.Settings, AnalysisSettings{});
  }
  AnalysisSettings s;
  s.SpectraOrderToShow = 1;
  s.WidthOfArrayToCreateDerivatives = 13;
  auto bytes = SettingsToBytes(s);
  WriteBytes(dir / "UserDefault.usd", std::string(bytes.begin(), bytes.end()));
  {
    Workspace ws;
    TestHost host;
    ui::Desktop d(ws, &host);
    EXPECT_EQ(ws.User.Settings.WidthOfArrayToCreateDerivatives, 13);
    EXPECT_EQ(d.Main->SpectraOrderRadioGroup->ItemIndex(), 0);
  }
}

TEST(StartUp, LimitGraphicsBeforeAnyLoadShowsTheMessage) {
  DesktopFixture f;
  QTest::mouseClick(f.desktop->Main->CommandButtons->LimitGraphicsBitBtn(), Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(
      f.host.Messages[0],
      "You must first load a project before selecting the tiles active in the graphical overview");
}

TEST(StartUp, ClosingWithoutAProjectDeletesTheProbabilityFiles) {
  DesktopFixture f;
  const std::string prob = f.dir / "Prob0.prp";
  WriteBytes(prob, "x");
  f.ws.Analysis.ProbFiles = {prob};
  f.desktop->Main->FormClose();
  EXPECT_FALSE(std::filesystem::exists(prob));
  WriteBytes(prob, "x");
  f.ws.Project.ProjectFileName = f.dir / "p.ini";
  f.desktop->Main->FormClose();
  EXPECT_TRUE(std::filesystem::exists(prob));
}

}  // namespace
}  // namespace pelora::test
