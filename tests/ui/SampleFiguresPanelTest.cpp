// SPDX-License-Identifier: GPL-3.0-or-later
// The options window's lab figures of the sample report: shown from the sample's sidecar,
// changed through the file choosers and the preset list, written back into the sidecar, and
// taken by the particle table's "Sample report".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/Paths.h"
#include "core/ReportSettings.h"
#include "reports/SampleMetadata.h"
#include "ui/MPmapWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/SampleFiguresPanel.h"

namespace pelora::test {
namespace {

TEST(SampleFiguresPanel, TheSidecarIsShownChangedSavedAndReported) {
  DesktopFixture f;
  const DemoSample sample = LoadDemo(f, "demo", 2, 2, 64, 200);
  ui::MainWindow& w = *f.desktop->Main;
  const std::string project = f.dir / "demo/project.ini";
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  QTest::mouseClick(w.CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
  QTest::mouseClick(f.desktop->MPmap->VEXpipelineCalculateBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::string sidecar = f.dir / "demo/project.sample.json";
  WriteBytes(sidecar, R"({"sample_name": "Desk", "fraction_analysed": 0.5,
                         "blank_project": "project.ini", "recovery_file": "../rec.json"})");
  WriteBytes(f.dir / "rec.json", R"({"spikes": [{"polymer": "pe", "added": 50, "found": 40}]})");

  ui::OptionsWindow& o = *f.desktop->Options;
  ui::SampleFiguresPanel& p = *o.SampleFigures;
  o.FormShow();
  EXPECT_EQ(p.SubtractedBlankEdit->text().toStdString(), project);
  EXPECT_EQ(p.RecoveryEdit->text().toStdString(), f.dir / "rec.json");
  EXPECT_EQ(p.LimitBlanksList->count(), 0);
  EXPECT_TRUE(p.TruthEdit->text().isEmpty());
  EXPECT_NE(p.SidecarLabel->text().toStdString().find(sidecar), std::string::npos);
  EXPECT_EQ(o.SizeEdgesPresetCombo->currentText(), "standard");
  EXPECT_FALSE(o.SizeClassEdgesEdit->isEnabled());

  // A file that is not what its chooser asks for is refused with its name; nothing changes.
  WriteBytes(f.dir / "demo/bad.json", R"({"spikes": [{"polymer": "pe", "found": 1}]})");
  WriteBytes(f.dir / "demo/notes.ini", "no project here\n");
  f.host.OpenAnswers.push_back({f.dir / "demo/bad.json"});
  QTest::mouseClick(p.RecoveryBtn, Qt::LeftButton);
  f.host.OpenAnswers.push_back({project, f.dir / "demo/notes.ini"});
  QTest::mouseClick(p.AddLimitBlanksBtn, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 2u);
  EXPECT_NE(f.host.Messages[0].find("bad.json"), std::string::npos) << f.host.Messages[0];
  EXPECT_NE(f.host.Messages[1].find("notes.ini"), std::string::npos) << f.host.Messages[1];
  EXPECT_EQ(p.RecoveryEdit->text().toStdString(), f.dir / "rec.json");
  EXPECT_EQ(p.LimitBlanksList->count(), 0);  // the good one of the two is not added alone
  f.host.Messages.clear();

  // The dialogs say what they choose and start in the project's folder.
  f.host.OpenAnswers.push_back({project});
  QTest::mouseClick(p.AddLimitBlanksBtn, Qt::LeftButton);
  EXPECT_EQ(f.host.Dialogs.back().Title, "Add procedural blanks for the detection limits");
  EXPECT_EQ(f.host.Dialogs.back().InitialDir, FolderOf(project));
  EXPECT_TRUE(f.host.Dialogs.back().MultiSelect);
  f.host.OpenAnswers.push_back({sample.TruthFile});
  QTest::mouseClick(p.TruthBtn, Qt::LeftButton);
  EXPECT_EQ(f.host.Dialogs.back().Title, "Choose the file of known particles for the validation");
  QTest::mouseClick(p.ClearSubtractedBlankBtn, Qt::LeftButton);
  o.SizeEdgesPresetCombo->setCurrentText("california");
  EXPECT_EQ(o.SizeClassEdgesEdit->text(), "1,20,212,500");
  ShotOf(o, "options-window");
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

  // Written back whole: the other keys as they were, the files relative to the sidecar.
  const SampleMetadata m = ReadSampleMetadata(sidecar);
  EXPECT_EQ(m.SampleName, "Desk");
  EXPECT_EQ(m.FractionAnalysed, 0.5);
  EXPECT_FALSE(m.BlankProject);
  EXPECT_EQ(m.BlankProjects, std::vector<std::string>{"project.ini"});
  EXPECT_EQ(m.RecoveryFile, "../rec.json");
  EXPECT_EQ(m.TruthFile, std::string(kDemoTruthFileName));
  EXPECT_EQ(f.ws.User.Report.sizeClassEdgesUm, SizeEdgePreset("california"));
  // Shown again as saved.
  o.FormShow();
  EXPECT_EQ(p.LimitBlanksList->count(), 1);
  EXPECT_TRUE(p.SubtractedBlankEdit->text().isEmpty());
  EXPECT_EQ(o.SizeEdgesPresetCombo->currentText(), "california");

  // The particle table's report takes them all.
  QTest::mouseClick(f.desktop->MPmap->ShowMPtableBitBtn, Qt::LeftButton);
  ui::ParticleTableWindow& t = *f.desktop->ParticleTable;
  t.OpenPage = [](const std::string&) { return true; };
  f.host.FolderAnswers.push_back(f.dir / "desk");
  f.host.ConfirmAnswers.push_back(false);
  QTest::mouseClick(t.SampleReportBitBtn, Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const std::string html = ReadBytes(f.dir / "desk/report.html");
  for (const char* part : {"Blanks of the detection limits", "Recovery (spiked samples)",
                           "Recovery-corrected", "<a href=\"validation.html\">"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  EXPECT_EQ(html.find("<th>Blank project</th>"), std::string::npos);  // none subtracted
  EXPECT_TRUE(std::filesystem::exists(f.dir / "desk/validation.html"));
  EXPECT_NE(ReadBytes(f.dir / "desk/summary.csv").find(",20-212,"), std::string::npos);

  // An entry that went bad since is the report's to refuse: it does not hold up the other
  // options, and the sidecar is left as it was.
  const std::string gone = R"({"recovery_file": "gone.json"})";
  WriteBytes(sidecar, gone);
  o.FormShow();
  o.WidthSpinEdit->setValue(11);
  QTest::mouseClick(o.OKBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.User.Settings.WidthOfArrayToCreateDerivatives, 11);
  EXPECT_EQ(ReadBytes(sidecar), gone);
}

TEST(SampleFiguresPanel, WithoutAProjectOrAReadableSidecarNothingIsWritten) {
  DesktopFixture f;
  ui::OptionsWindow& o = *f.desktop->Options;
  ui::SampleFiguresPanel& p = *o.SampleFigures;
  o.FormShow();
  EXPECT_FALSE(p.AddLimitBlanksBtn->isEnabled());
  EXPECT_NE(p.SidecarLabel->text().toStdString().find("Save the project first"), std::string::npos);
  // A sidecar that cannot be read is named and left for the analyst to mend.
  f.ws.Project.ProjectFileName = f.dir / "p.ini";
  WriteBytes(f.dir / "p.sample.json", R"({"volume": 2})");
  o.FormShow();
  EXPECT_FALSE(p.RecoveryBtn->isEnabled());
  EXPECT_NE(p.SidecarLabel->text().toStdString().find(f.dir / "p.sample.json"), std::string::npos)
      << p.SidecarLabel->text().toStdString();
  p.Save();
  EXPECT_EQ(ReadBytes(f.dir / "p.sample.json"), R"({"volume": 2})");
  // A sample without a sidecar gets none until a file is chosen.
  std::filesystem::remove(f.dir / "p.sample.json");
  o.FormShow();
  ASSERT_TRUE(p.RecoveryBtn->isEnabled());
  p.Save();
  EXPECT_FALSE(std::filesystem::exists(f.dir / "p.sample.json"));
}

}  // namespace
}  // namespace pelora::test
