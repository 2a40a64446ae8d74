// SPDX-License-Identifier: GPL-3.0-or-later
// The particle table's "Sample report" against the command line's `report` for the same
// project and particles: the same files, byte for byte, with the user's report settings.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <set>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/DefaultsFile.h"
#include "support/CliProcess.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"

namespace pelora::test {
namespace {

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

TEST(SampleReport, TheDesktopWritesWhatTheCommandLineWrites) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 2, 64, 200);
  ui::MainWindow& w = *f.desktop->Main;
  const std::string project = f.dir / "demo/project.ini";
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  ui::MPmapWindow& m = *f.desktop->MPmap;
  QTest::mouseClick(m.VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_GE(f.ws.Particles.MPlist.size(), 3u);
  QTest::mouseClick(m.ShowMPtableBitBtn, Qt::LeftButton);
  ui::ParticleTableWindow& t = *f.desktop->ParticleTable;
  const std::string pmp = f.dir / "demo/particles.pmp";
  f.host.SaveAnswers.push_back(pmp);
  QTest::mouseClick(t.SaveMPtableBitBtn, Qt::LeftButton);
  // The user's report settings as the options window keeps them, and the sample's sidecar;
  // its blank (the sample itself here) is found anew by both front ends.
  f.ws.User.Report = ReportSettings{{20, 60, 300}, 2.5};
  WriteReportSettings(f.ws.User);
  WriteBytes(f.dir / "demo/project.sample.json",
             R"({"sample_name": "Desk", "volume": 2, "volume_unit": "L", "fraction_analysed": 0.5,
                 "blank_project": "project.ini"})");

  ShotOf(t, "particle-table");
  std::vector<std::string> opened;
  t.OpenPage = [&](const std::string& page) {
    opened.push_back(page);
    return true;
  };
  f.host.FolderAnswers.push_back(f.dir / "desk");
  f.host.ConfirmAnswers.push_back(true);
  QTest::mouseClick(t.SampleReportBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(opened, std::vector<std::string>{f.dir / "desk/report.html"});
  EXPECT_EQ(f.host.States.back(), "Sample report written: " + opened[0]);
  // The analyst is told where the report went and asked before a browser opens.
  ASSERT_FALSE(f.host.Questions.empty());
  EXPECT_NE(f.host.Questions.back().find("written to " + f.dir / "desk"), std::string::npos)
      << f.host.Questions.back();
  EXPECT_NE(f.host.Questions.back().find(opened[0] + " in the browser?"), std::string::npos);

  // Declined: written again, told again, nothing opened.
  f.host.FolderAnswers.push_back(f.dir / "desk");
  f.host.ConfirmAnswers.push_back(false);
  QTest::mouseClick(t.SampleReportBitBtn, Qt::LeftButton);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(f.host.ConfirmAnswers.empty());
  const std::string csv = ReadBytes(f.dir / "desk/summary.csv");
  EXPECT_NE(csv.find("Desk,"), std::string::npos);
  EXPECT_NE(csv.find(",20-60,"), std::string::npos) << csv;  // the user's classes
  {  // the blank taken off: blank_subtracted, the eleventh field, is true
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    std::size_t at = 0;
    for (int k = 0; k < 10; ++k) at = row.find(',', at) + 1;
    EXPECT_EQ(row.substr(at, 5), "true,") << csv;
  }

  // A cancelled folder writes nothing and opens nothing.
  f.host.FolderAnswers.push_back(std::nullopt);
  QTest::mouseClick(t.SampleReportBitBtn, Qt::LeftButton);
  EXPECT_EQ(opened.size(), 1u);

  // The command line given the desktop's defaults file reads the same UserReport.ini.
  const CliRun r =
      RunCliLine(f.dir.Path(), PELORA_CLI,
                 "--quiet --settings '" + f.ws.User.DefaultsFileName + "' report --project '" +
                     project + "' --pmp '" + pmp + "' --out cli");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::set<std::string> files = FilesIn(f.dir / "desk");
  ASSERT_EQ(files, FilesIn(f.dir / "cli"));
  for (const char* name : {"report.html", "summary.csv", "composition.png", "size-histogram.png",
                           "mp-map.png", "mp-map.svg"})
    EXPECT_TRUE(files.count(name)) << name;
  for (const std::string& name : files)
    EXPECT_TRUE(ReadBytes(f.dir / ("desk/" + name)) == ReadBytes(f.dir / ("cli/" + name))) << name;
}

}  // namespace
}  // namespace pelora::test
