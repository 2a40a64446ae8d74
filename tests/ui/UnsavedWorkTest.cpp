// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <filesystem>
#include <functional>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "particles/ParticleFile.h"
#include "support/Version.h"
#include "ui/BatchWindow.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/EditHistory.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtHost.h"
#include "ui/UnsavedWork.h"

namespace pelora::test {
namespace {

std::string Bytes(const std::string& path) {
  const auto b = ReadWholeFile(path);
  return std::string(b.begin(), b.end());
}

DemoSample OtherSample(DesktopFixture& f) {
  DemoSampleOptions o;
  o.TilesM = 2;
  o.TilesN = 1;
  o.FpaSize = 16;
  o.Bands = 120;
  o.Seed = 2;
  return WriteDemoSample(f.dir / "other", o);
}

// A demo sample analysed into project.ini and searched for particles: the new
// particle list is not saved.
struct OpenSample : DesktopFixture {
  OpenSample() {
    sample = LoadDemo(*this, "demo", 2, 1, 16, 120);
    host.SaveAnswers.push_back(project);
    QTest::mouseClick(Main().CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
    QTest::mouseClick(Main().CommandButtons->AutoDetectBitBtn(), Qt::LeftButton);
    QTest::mouseClick(desktop->MPmap->VEXpipelineCalculateBitBtn, Qt::LeftButton);
  }
  ui::MainWindow& Main() { return *desktop->Main; }
  std::string Particles() {
    SaveParticleFile(ws.Particles, dir / "list.pmp");
    return Bytes(dir / "list.pmp");
  }
  bool Starred() { return Main().windowTitle().endsWith('*'); }
  // The batch window with one entry, the other sample.
  ui::BatchWindow& Batch() {
    Main().Batchprocessing1->trigger();
    ui::BatchWindow& b = *desktop->Batch;
    const DemoSample other = OtherSample(*this);
    host.OpenAnswers.push_back(other.TileFiles);
    host.SaveAnswers.push_back(dir / "other/entry.ini");
    QTest::mouseClick(b.AddProject_BitBtn, Qt::LeftButton);
    return b;
  }
  std::string project = dir / "demo/project.ini";
  DemoSample sample;
};

enum class Answer { Save, SaveCancelled, Discard, Cancel, NothingUnsaved };

struct LeaveAction {
  const char* name;
  std::function<void(OpenSample&)> prepare;  // before the answers are given
  std::function<void(OpenSample&)> act;
  std::function<bool(OpenSample&)> wentOn;
};

const std::vector<LeaveAction>& Actions() {
  static const std::vector<LeaveAction> actions = {
      {"Exit", [](OpenSample& f) { f.Main().show(); },
       [](OpenSample& f) { f.Main().Exit1->trigger(); },
       [](OpenSample& f) { return !f.Main().isVisible(); }},
      {"Close", [](OpenSample& f) { f.Main().show(); }, [](OpenSample& f) { f.Main().close(); },
       [](OpenSample& f) { return !f.Main().isVisible(); }},
      {"LoadProject", [](OpenSample&) {},
       [](OpenSample& f) {
         f.host.OpenAnswers.push_back({f.project});
         QTest::mouseClick(f.Main().CommandButtons->LoadProjectBitBtn(), Qt::LeftButton);
       },
       [](OpenSample& f) { return f.host.OpenAnswers.empty(); }},
      {"LoadMosaic", [](OpenSample&) {},
       [](OpenSample& f) {
         f.host.OpenAnswers.push_back(OtherSample(f).TileFiles);
         QTest::mouseClick(f.Main().CommandButtons->LoadConvertedMosaicBitBtn(), Qt::LeftButton);
       },
       [](OpenSample& f) { return f.host.OpenAnswers.empty(); }},
      {"Batch", [](OpenSample& f) { f.Batch(); },
       [](OpenSample& f) {
         f.host.SaveAnswers.push_back(f.dir / "run.prn");
         QTest::mouseClick(f.desktop->Batch->RunBatchNoMPBitBtn, Qt::LeftButton);
       },
       [](OpenSample& f) { return f.desktop->Batch->LastRun().Started; }},
  };
  return actions;
}

struct PromptCase {
  std::size_t action;
  Answer answer;
};

class UnsavedWorkPrompt : public testing::TestWithParam<PromptCase> {};

// Each command that leaves the open work asks first when something is unsaved and
// does what the answer says: Save writes the particle file and goes on, Discard goes
// on without it, Cancel (or a cancelled save) does nothing at all; saved work is left
// without a question.
TEST_P(UnsavedWorkPrompt, AsksAndDoesWhatTheAnswerSays) {
  const LeaveAction& action = Actions()[GetParam().action];
  const Answer answer = GetParam().answer;
  OpenSample f;
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_TRUE(f.Main().Unsaved->Particles());
  EXPECT_TRUE(f.Starred());
  const std::string pmp = f.dir / "kept.pmp";
  if (answer == Answer::NothingUnsaved) {
    f.host.SaveAnswers.push_back(f.dir / "saved.pmp");
    QTest::mouseClick(f.desktop->MPmap->SaveMPSpeedButton, Qt::LeftButton);
    EXPECT_FALSE(f.Starred());
  }
  action.prepare(f);
  const std::string list = f.Particles();
  const std::size_t questions = f.host.Questions.size();
  switch (answer) {
    case Answer::Save:
      f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Save);
      f.host.SaveAnswers.push_back(pmp);
      break;
    case Answer::SaveCancelled:
      f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Save);
      f.host.SaveAnswers.push_back(std::nullopt);
      break;
    case Answer::Discard:
      f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Discard);
      break;
    case Answer::Cancel:
      f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Cancel);
      break;
    case Answer::NothingUnsaved:
      break;
  }
  action.act(f);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_TRUE(f.host.SaveChangesAnswers.empty());
  if (answer == Answer::NothingUnsaved) {
    EXPECT_EQ(f.host.Questions.size(), questions);
  } else {
    ASSERT_EQ(f.host.Questions.size(), questions + 1);
    EXPECT_EQ(f.host.Questions.back(), "Save changes to 'project'?");
  }
  const bool goesOn =
      answer == Answer::Save || answer == Answer::Discard || answer == Answer::NothingUnsaved;
  EXPECT_EQ(action.wentOn(f), goesOn);
  EXPECT_EQ(std::filesystem::exists(pmp), answer == Answer::Save);
  if (answer == Answer::Save) {
    EXPECT_EQ(Bytes(pmp), list);
  }
  if (!goesOn) {
    // Nothing happened: the list and its unsaved mark are as they were.
    EXPECT_EQ(f.Particles(), list);
    EXPECT_TRUE(f.Starred());
  }
  // A batch leaves the open work as it was, saved or not.
  if (std::string(action.name) == "Batch" && goesOn) {
    EXPECT_EQ(f.Particles(), list);
    EXPECT_EQ(f.Starred(), answer == Answer::Discard);
  }
  if (answer == Answer::Save && std::string(action.name).rfind("Load", 0) == 0) {
    EXPECT_FALSE(f.Starred());
  }
}

std::vector<PromptCase> PromptCases() {
  std::vector<PromptCase> cases;
  for (std::size_t a = 0; a < Actions().size(); ++a)
    for (Answer answer : {Answer::Save, Answer::SaveCancelled, Answer::Discard, Answer::Cancel,
                          Answer::NothingUnsaved})
      cases.push_back({a, answer});
  return cases;
}

std::string CaseName(const testing::TestParamInfo<PromptCase>& info) {
  static const char* answers[] = {"Save", "SaveCancelled", "Discard", "Cancel", "NothingUnsaved"};
  return std::string(Actions()[info.param.action].name) + "_" +
         answers[static_cast<int>(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(UnsavedWork, UnsavedWorkPrompt, testing::ValuesIn(PromptCases()),
                         CaseName);

// The project part of the work: an analysis whose project dialog was cancelled is
// unsaved; Save asks for the project file and writes it before the mosaic is left.
TEST(UnsavedWork, AnAnalysisWithoutProjectIsSavedAsAProject) {
  DesktopFixture f;
  LoadDemo(f, "demo", 2, 1, 16, 120);
  ui::MainWindow& w = *f.desktop->Main;
  f.host.SaveAnswers.push_back(std::nullopt);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_TRUE(w.Unsaved->Project());
  EXPECT_TRUE(w.windowTitle().endsWith('*'));
  const std::string project = f.dir / "demo/named.ini";
  f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Save);
  f.host.SaveAnswers.push_back(project);
  f.host.OpenAnswers.push_back({project});
  QTest::mouseClick(w.CommandButtons->LoadProjectBitBtn(), Qt::LeftButton);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.host.Questions.back(), "Save changes to 'Untitled'?");
  // Both project dialogs, the analysis's and this one, start beside the tiles and propose
  // their folder's name, the sample's.
  const std::size_t n = f.host.Dialogs.size();
  ASSERT_GE(n, 3u);
  for (const FileDialog& d : {f.host.Dialogs[n - 3], f.host.Dialogs[n - 2]}) {
    EXPECT_EQ(d.InitialDir, f.dir / "demo/") << d.Title;
    EXPECT_EQ(d.FileName, "demo.ini") << d.Title;
  }
  EXPECT_EQ(f.host.Dialogs[n - 2].Title, "Save project as");
  EXPECT_TRUE(std::filesystem::exists(project));
  EXPECT_EQ(f.ws.Project.ProjectFileName, project);
  EXPECT_FALSE(w.Unsaved->Any());
  EXPECT_EQ(w.windowTitle().toStdString(), test::kCaptionStart + " - Active project: named");
}

// A batch runs apart from the open sample: its project file, its probability files,
// its particle list with an unsaved edit, its caption and its selection stay as they
// were, and the edit can still be undone; the entry's own project is written.
TEST(UnsavedWork, ABatchLeavesTheOpenProjectAsItWas) {
  OpenSample f;
  ASSERT_GE(f.ws.Particles.MPlist.size(), 1u);
  ui::MPmapWindow& m = *f.desktop->MPmap;
  f.desktop->View.MapX = static_cast<int>(f.ws.Particles.MPlist[0].x[0]);
  f.desktop->View.MapY = static_cast<int>(f.ws.Particles.MPlist[0].y[0]);
  QTest::mouseClick(m.RemoveMPSpeedButton, Qt::LeftButton);
  ASSERT_EQ(f.Main().Edits->Stack()->count(), 1);
  ui::BatchWindow& b = f.Batch();
  EXPECT_EQ(f.ws.Project.ProjectFileName, f.project);  // adding an entry names the entry's project

  const std::string projectBytes = Bytes(f.project);
  std::vector<std::string> probBytes;
  for (const std::string& p : f.ws.Analysis.ProbFiles) probBytes.push_back(Bytes(p));
  const std::string list = f.Particles();
  const std::uint32_t count = f.ws.Particles.MPlist.size();
  const QString caption = f.Main().windowTitle();
  const auto tiles = f.ws.Mosaic.FPAtiles.size();
  const std::string firstTile = f.ws.Mosaic.FPAtiles.front().FPAfileName;
  const int x = f.desktop->View.MapX, y = f.desktop->View.MapY;

  f.host.SaveChangesAnswers.push_back(SaveChangesAnswer::Discard);
  f.host.SaveAnswers.push_back(f.dir / "run.prn");
  QTest::mouseClick(b.RunBatchVEXpipelineBitBtn, Qt::LeftButton);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(b.LastRun().Entries.size(), 1u);
  EXPECT_FALSE(b.LastRun().Entries[0].Failed()) << b.LastRun().Entries[0].Error;
  EXPECT_TRUE(std::filesystem::exists(f.dir / "other/entry.ini"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "other/entry_Particles found.csv"));

  EXPECT_EQ(f.ws.Project.ProjectFileName, f.project);
  EXPECT_EQ(Bytes(f.project), projectBytes);
  ASSERT_EQ(f.ws.Analysis.ProbFiles.size(), probBytes.size());
  for (std::size_t k = 0; k < probBytes.size(); ++k)
    EXPECT_EQ(Bytes(f.ws.Analysis.ProbFiles[k]), probBytes[k]) << f.ws.Analysis.ProbFiles[k];
  EXPECT_EQ(f.Particles(), list);
  EXPECT_EQ(f.ws.Particles.MPlist.size(), count);
  EXPECT_EQ(f.Main().windowTitle(), caption);
  EXPECT_EQ(f.ws.Mosaic.FPAtiles.size(), tiles);
  EXPECT_EQ(f.ws.Mosaic.FPAtiles.front().FPAfileName, firstTile);
  EXPECT_EQ(f.desktop->View.MapX, x);
  EXPECT_EQ(f.desktop->View.MapY, y);
  f.Main().Edits->UndoAction->trigger();
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.Particles.MPlist.size(), count + 1);
}

// The question as the analyst sees it, for a look by eye.
TEST(UnsavedWork, TheQuestionOffersSaveDiscardAndCancel) {
  Application();
  const auto box = ui::SaveChangesBox(nullptr, "Save changes to 'project'?");
  EXPECT_EQ(box->standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Save));
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
  box->show();
  ShotOf(*box, "save_changes_prompt");
}

}  // namespace
}  // namespace pelora::test
