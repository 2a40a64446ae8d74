// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "DemoDesktop.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "demo/DemoSample.h"
#include "support/CliProcess.h"
#include "ui/BRNpipelineResultsWindow.h"
#include "ui/BatchWindow.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/HeatMapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ReferenceListPanel.h"

namespace pelora::test {
namespace {

std::string Bytes(const std::string& path) {
  const auto b = ReadWholeFile(path);
  return std::string(b.begin(), b.end());
}

DemoSample SmallSample(const std::string& folder, std::uint32_t seed) {
  DemoSampleOptions o;
  o.TilesM = 2;
  o.TilesN = 1;
  o.FpaSize = 16;
  o.Bands = 120;
  o.Seed = seed;
  return WriteDemoSample(folder, o);
}

// The batch window opened from the menu with the library of `a` and the entries `a`, `b`.
ui::BatchWindow& BatchOf(DesktopFixture& f, const DemoSample& a, const DemoSample& b) {
  f.desktop->Main->Batchprocessing1->trigger();
  ui::BatchWindow& w = *f.desktop->Batch;
  EXPECT_TRUE(w.isVisible());
  f.host.OpenAnswers.push_back({a.LibraryFile});
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  QTest::mouseClick(w.AddRefSpec_BitBtn, Qt::LeftButton);
  EXPECT_EQ(w.Label2->text().toStdString(), "Library in use: DemoReferenceSpectra");
  for (const DemoSample* s : {&a, &b}) {
    f.host.OpenAnswers.push_back(s->TileFiles);
    f.host.SaveAnswers.push_back(std::filesystem::path(s->TileFiles[0]).parent_path() / "p.ini");
    QTest::mouseClick(w.AddProject_BitBtn, Qt::LeftButton);
  }
  return w;
}

// An entry without its machine data is refused with the message, and the open project
// stays the one a save writes.
TEST(BatchWindow, AnEntryWithoutMachineDataLeavesTheOpenProject) {
  DesktopFixture f;
  const DemoSample a = SmallSample(f.dir / "a", 1);
  std::filesystem::remove(a.MachineDataFile);
  f.desktop->Main->Batchprocessing1->trigger();
  ui::BatchWindow& w = *f.desktop->Batch;
  f.desktop->ws.Project.ProjectFileName = f.dir / "open.ini";
  f.desktop->ws.Mosaic.MachineDataFile = f.dir / "open/MachineTypeData.ini";
  f.host.OpenAnswers.push_back(a.TileFiles);
  QTest::mouseClick(w.AddProject_BitBtn, Qt::LeftButton);
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(
      f.host.Messages[0],
      "You must add a file with the name \"MachineTypeData.ini\" which contains the machine info");
  EXPECT_TRUE(f.desktop->ws.Batch.BatchProjects.empty());
  EXPECT_EQ(w.ListView1->topLevelItemCount(), 0);
  // An empty batch counts nothing of nothing, not of one.
  EXPECT_EQ(w.EntriesProgressBar->text().toStdString(), "0 of 0 entries done");
  EXPECT_EQ(f.desktop->ws.Project.ProjectFileName, f.dir / "open.ini");
  EXPECT_EQ(f.desktop->ws.Mosaic.MachineDataFile, f.dir / "open/MachineTypeData.ini");
}

// Two samples from the window: the first has lost a tile, is logged and skipped; the
// second is analysed, saved, searched for particles and reported.
TEST(BatchWindow, ABrokenEntryIsLoggedAndTheBatchGoesOn) {
  DesktopFixture f;
  const DemoSample a = SmallSample(f.dir / "a", 1), b = SmallSample(f.dir / "b", 2);
  ui::BatchWindow& w = BatchOf(f, a, b);
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(2).toStdString(), "2");
  std::filesystem::remove(a.TileFiles[1]);

  const std::string logbook = f.dir / "run.prn";
  f.host.SaveAnswers.push_back(logbook);
  // What the window shows at each step of the second entry: the entries done, the
  // tile its analysis is at, and the logbook as far as it is written.
  std::vector<int> tilesSeen;
  bool firstLoggedBeforeSecondRan = false;
  f.host.OnProcessEvents = [&](int call) {
    if (call == 12) ShotOf(w, "batch_running");
    if (w.ListView1->currentItem() != w.ListView1->topLevelItem(1)) return;
    EXPECT_EQ(w.EntriesProgressBar->value(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4).left(7).toStdString(), "Running");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    firstLoggedBeforeSecondRan |= w.LogbookMemo->toPlainText().contains("Error:\t");
    if (!w.TileStateLabel->text().startsWith("Matching tile ")) return;
    EXPECT_EQ(w.TilesProgressBar->maximum(), 2);
    tilesSeen.push_back(w.TilesProgressBar->value());
    EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4),
              QString("Running: Matching tile %1 of 2").arg(w.TilesProgressBar->value()));
  };
  QTest::mouseClick(w.RunBatchVEXpipelineBitBtn, Qt::LeftButton);
  f.host.OnProcessEvents = nullptr;
  EXPECT_TRUE(firstLoggedBeforeSecondRan);
  EXPECT_EQ(tilesSeen, (std::vector<int>{1, 2}));
  EXPECT_EQ(w.EntriesProgressBar->value(), 2);
  EXPECT_EQ(w.EntriesProgressBar->text().toStdString(), "2 of 2 entries done");
  EXPECT_TRUE(w.TileStateLabel->text().startsWith("Entry 2 of 2, finished in "))
      << w.TileStateLabel->text().toStdString();
  EXPECT_TRUE(w.TileStateLabel->text().endsWith(" s"));
  const BatchRunResult& run = w.LastRun();
  ASSERT_EQ(run.Entries.size(), 2u);
  EXPECT_TRUE(run.Entries[0].Failed());
  EXPECT_FALSE(run.Entries[1].Failed()) << run.Entries[1].Error;
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(4).left(8).toStdString(), "Failed: ");
  EXPECT_EQ(w.ListView1->topLevelItem(1)->text(4).left(8).toStdString(), "Analysed");
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_NE(f.host.Messages[0].find("1 of 2 batch entries did not finish"), std::string::npos);
  EXPECT_NE(f.host.Messages[0].find(logbook), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(f.dir / "a/p.ini"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "b/p.ini"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "b/p_Particles found.csv"));
  const std::string log = Bytes(logbook);
  EXPECT_NE(log.find("Project:\t" + (f.dir / "a/p.ini")), std::string::npos);
  EXPECT_NE(log.find("Project:\t" + (f.dir / "b/p.ini")), std::string::npos);
  // The window's view holds the logbook line for line (the paths are plain ASCII).
  QString file = QString::fromStdString(log);
  file.replace("\r\n", "\n");
  EXPECT_EQ(w.LogbookMemo->toPlainText() + "\n", file);
  EXPECT_TRUE(w.LogbookMemo->isReadOnly());
  EXPECT_TRUE(w.RunBatchNoMPBitBtn->isEnabled());
  EXPECT_FALSE(w.BitBtn1->isEnabled());
}

// "Interrupt after current batch" pressed while the first entry runs: that entry is
// finished and logged, the second is not started.
TEST(BatchWindow, InterruptFinishesTheRunningEntryOnly) {
  DesktopFixture f;
  const DemoSample a = SmallSample(f.dir / "a", 1), b = SmallSample(f.dir / "b", 2);
  ui::BatchWindow& w = BatchOf(f, a, b);
  f.host.SaveAnswers.push_back(f.dir / "run.prn");
  f.host.ConfirmAnswers.push_back(true);
  f.host.OnProcessEvents = [&](int call) {
    if (call == 3) QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  };
  QTest::mouseClick(w.RunBatchNoMPBitBtn, Qt::LeftButton);
  f.host.OnProcessEvents = nullptr;
  EXPECT_TRUE(w.LastRun().Interrupted);
  ASSERT_EQ(w.LastRun().Entries.size(), 1u);
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(4).left(8).toStdString(), "Analysed");
  EXPECT_TRUE(w.ListView1->topLevelItem(1)->text(4).isEmpty());
  EXPECT_EQ(w.EntriesProgressBar->value(), 1);
  const QString log = w.LogbookMemo->toPlainText();
  EXPECT_TRUE(log.contains(QString::fromStdString(f.dir / "a/p.ini")));
  EXPECT_FALSE(log.contains(QString::fromStdString(f.dir / "b/p.ini")));
  EXPECT_TRUE(f.host.ConfirmAnswers.empty());
}

// The pipeline export of an analysed project equals the command line's; a review loads
// a results file, grades two rows with the slider and saves the graded file.
TEST(PipelineWindows, ExportAndReview) {
  DesktopFixture f;
  LoadDemo(f, "s", 2, 1, 16, 120, 3);
  ui::MainWindow& w = *f.desktop->Main;
  const std::string project = f.dir / "s/p.ini";
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  f.desktop->HeatMap->resize(820, 760);
  ShotOf(*f.desktop->HeatMap, "heat_map_probability");

  const std::string desk = f.dir / "desk.csv", cli = f.dir / "cli.csv";
  f.host.SaveAnswers.push_back(desk);
  QTest::mouseClick(w.CommandButtons->ScriptBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  const CliRun exported = RunCliLine(
      f.dir.Path(), PELORA_CLI,
      "--quiet --settings u.usd pipeline-export --project '" + project + "' '" + cli + "'");
  ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
  EXPECT_EQ(Bytes(desk), Bytes(cli));

  const std::string results = f.dir / "results.txt";
  WriteFileAtomic(results, std::string("x;y;g;p;ID\r\n3;4;1;2;1\r\n5;6;1;2;0;extra\r\n"));
  f.host.OpenAnswers.push_back({results});
  QTest::mouseClick(w.CommandButtons->LoadBRNpipelineBitBtn(), Qt::LeftButton);
  ui::BRNpipelineResultsWindow& r = *f.desktop->BRNresults;
  ASSERT_TRUE(r.isVisible());
  ASSERT_EQ(r.BRNresultsListBox->count(), 2);
  EXPECT_EQ(r.BRNresultsListBox->item(1)->text().toStdString(), "5;6;1;2;0;extra");

  QTest::mouseClick(r.EvaluateBitBtn, Qt::LeftButton);
  EXPECT_EQ(f.host.Messages, std::vector<std::string>{"Select Listbox first"});
  f.host.Messages.clear();
  r.BRNresultsListBox->setCurrentRow(0);
  r.TrackBar1->setValue(0);  // the top: very good
  EXPECT_EQ(r.EvaluateBitBtn->text().toStdString().substr(0, 14), "Evaluate (e) 1");
  QTest::keyClick(r.BRNresultsListBox, Qt::Key_E);
  EXPECT_EQ(r.BRNresultsListBox->currentRow(), 1);  // moved on and shown
  EXPECT_EQ(f.desktop->View.MapX, 5);
  EXPECT_EQ(f.desktop->View.MapY, 6);
  EXPECT_EQ(w.RefList->List()->currentRow(), 0);
  r.TrackBar1->setValue(99);  // the bottom
  QTest::mouseClick(r.EvaluateBitBtn, Qt::LeftButton);
  r.BRNresultsListBox->setCurrentRow(0);
  r.TrackBar1->setValue(50);
  QTest::mouseClick(r.EvaluateBitBtn, Qt::LeftButton);  // graded again: replaced
  const std::string first = r.BRNresultsListBox->item(0)->text().toStdString();
  EXPECT_EQ(first.substr(first.size() - 7),
            " - 0" + std::string(1, f.ws.User.Format.DecimalSeparator) + "50");
  EXPECT_EQ(first.find(" - "), first.rfind(" - "));

  ShotOf(r, "review");
  const std::string graded = f.dir / "graded.txt";
  f.host.SaveAnswers.push_back(graded);
  QTest::mouseClick(r.SaveBitBtn, Qt::LeftButton);
  EXPECT_EQ(Bytes(graded), "x;y;g;q;ID;Goodness\r\n3;4;1;2;1;0.50\r\n5;6;1;2;0;0.01\r\n");
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
}

}  // namespace
}  // namespace pelora::test
