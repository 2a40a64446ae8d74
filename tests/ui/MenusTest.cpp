// SPDX-License-Identifier: GPL-3.0-or-later
// The File and Help menus: the projects opened last, About, the manual, and the names
// and folders the save dialogs propose.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QUrl>
#include <filesystem>

#include "DemoDesktop.h"
#include "PeloraVersion.h"
#include "QtTestEnvironment.h"
#include "core/BinaryIO.h"
#include "core/Workspace.h"
#include "particles/ParticleTableCommands.h"
#include "ui/AboutWindow.h"
#include "ui/HelpCommands.h"
#include "ui/MainWindow.h"
#include "ui/RecentProjects.h"

namespace pelora::test {
namespace {

QStringList RecentEntries(ui::MainWindow& w) {
  QStringList names;
  for (QAction* a : w.RecentMenu->actions()) names << a->text();
  return names;
}

// Analyses a small demo sample and saves it as `project`: a project the menu has seen.
void AnalysedProject(DesktopFixture& f, const std::string& folder, const std::string& project) {
  LoadDemo(f, folder, 1, 1, 16, 60);
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(f.desktop->Main->CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
}

TEST(FileMenu, KeepsTheProjectsOpenedLastAndOpensThem) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  EXPECT_FALSE(w.RecentMenu->isEnabled());  // nothing opened yet
  const std::string p = f.dir / "a/p.ini", q = f.dir / "b/q.ini";
  AnalysedProject(f, "a", p);
  AnalysedProject(f, "b", q);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  ASSERT_EQ(RecentEntries(w), (QStringList{"&1 q.ini", "&2 p.ini"}));
  EXPECT_EQ(w.RecentMenu->actions()[1]->toolTip().toStdString(), p);
  ShotOf(*w.RecentMenu, "recent_projects_menu");

  // The older one opens and comes first.
  w.RecentMenu->actions()[1]->trigger();
  EXPECT_EQ(f.ws.Project.ProjectFileName, p);
  EXPECT_TRUE(w.windowTitle().endsWith("Active project: p"));
  EXPECT_EQ(RecentEntries(w), (QStringList{"&1 p.ini", "&2 q.ini"}));

  // A project gone since is said so and taken off; the open one stays open.
  std::filesystem::remove(q);
  w.RecentMenu->actions()[1]->trigger();
  ASSERT_EQ(f.host.Messages.size(), 1u);
  EXPECT_EQ(f.host.Messages[0],
            "The project " + q + " is missing; it is taken off the recent projects");
  EXPECT_EQ(RecentEntries(w), QStringList{"&1 p.ini"});
  EXPECT_EQ(f.ws.Project.ProjectFileName, p);

  // Save as proposes a copy beside the project, under its name.
  f.host.SaveAnswers.push_back(std::nullopt);
  w.SaveProjectAs1->trigger();
  ASSERT_FALSE(f.host.Dialogs.empty());
  EXPECT_EQ(f.host.Dialogs.back().Title, "Save project as");
  EXPECT_EQ(f.host.Dialogs.back().InitialDir, f.dir / "a/");
  EXPECT_EQ(f.host.Dialogs.back().FileName, "p-copy.ini");
  EXPECT_EQ(f.ws.Project.ProjectFileName, p);
  EXPECT_EQ(w.OpenProject1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(w.SaveProject1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

// Eight are kept, newest first, in the user's settings for the next run.
TEST(FileMenu, TheRecentListHoldsEightAndOutlivesTheRun) {
  Application();
  TempDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir.Path()));
  {
    ui::RecentProjects recent(true);
    for (int k = 1; k <= 10; ++k) recent.Add(QString::fromStdString(dir / std::to_string(k)));
    recent.Add(QString::fromStdString(dir / "5"));
  }
  const ui::RecentProjects next(true);
  QStringList expected;
  for (int k : {5, 10, 9, 8, 7, 6, 4, 3})
    expected << QString::fromStdString(dir / std::to_string(k));
  EXPECT_EQ(next.Files(), expected);
  // A test's desktop neither reads nor writes them.
  EXPECT_TRUE(ui::RecentProjects(false).Files().isEmpty());
}

TEST(HelpMenu, AboutNamesVersionLicenceAndLibraries) {
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  w.About1->trigger();
  ASSERT_NE(w.About, nullptr);
  EXPECT_TRUE(w.About->isVisible());
  ShotOf(*w.About, "about");
  // Every line is shown: the label has the height its wrapped text needs.
  EXPECT_GE(w.About->Text->height(), w.About->Text->heightForWidth(w.About->Text->width()));
  const QString text = w.About->Text->text();
  EXPECT_TRUE(text.contains(QString("Pelora ") + PELORA_VERSION)) << text.toStdString();
  EXPECT_TRUE(text.contains("GPL-3.0-or-later"));
  for (const char* library : {"Qt", "QCustomPlot", "Eigen", "nlohmann-json", "CLI11", "OpenMP"})
    EXPECT_TRUE(text.contains(QString("<td>%1</td>").arg(library))) << library;
  EXPECT_TRUE(text.contains(qVersion()));
  EXPECT_FALSE(text.contains("unknown")) << "a library without its version";
  w.About->close();
}

TEST(HelpMenu, TheManualOpensWhereItIsOrTheAnalystIsToldWhereItWasLookedFor) {
  TempDir dir;
  const QStringList places{QString::fromStdString(dir / "missing/index.html"),
                           QString::fromStdString(dir / "manual/index.html")};
  EXPECT_EQ(ui::FindManual(places), std::nullopt);
  std::filesystem::create_directories(dir / "manual");
  WriteBytes(dir / "manual/index.html", "<html></html>");
  EXPECT_EQ(ui::FindManual(places), places[1]);

  // The command itself: the browser is asked for the page found, or the user is told.
  DesktopFixture f;
  ui::MainWindow& w = *f.desktop->Main;
  std::vector<QUrl> opened;
  w.OpenUrl = [&](const QUrl& url) {
    opened.push_back(url);
    return true;
  };
  w.Manual1->trigger();
  if (const auto found = ui::FindManual()) {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(*found));
  } else {
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(f.host.Messages.size(), 1u);
    EXPECT_EQ(f.host.Messages[0], ui::ManualMissingText(ui::ManualPlaces()).toStdString());
    EXPECT_NE(f.host.Messages[0].find("manual/index.html"), std::string::npos);
  }
}

// The particle table's exports are named after the project and start beside it.
TEST(FileDialogs, ParticleExportsProposeTheProjectsNames) {
  Workspace ws;
  ws.Project.ProjectFileName = "/data/sample7/sample7.ini";
  TestHost host;
  host.SaveAnswers = {std::nullopt, std::nullopt};
  EXPECT_EQ(SaveParticleTableCsv(ws.User, ws.Mosaic, ws.Library, ws.Particles, ws.Project, host,
                                 ParticleChoice::AllParticles),
            std::nullopt);
  EXPECT_EQ(
      ExportParticleCoordinates(ws.User, ws.Mosaic, ws.Library, ws.Particles, ws.Project, host),
      std::nullopt);
  ASSERT_EQ(host.Dialogs.size(), 2u);
  const std::pair<const char*, const char*> expected[] = {
      {"Save the particle table as CSV", "sample7-particles.csv"},
      {"Export the pixels of every particle as CSV", "sample7-particle-pixels.csv"}};
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(host.Dialogs[k].Title, expected[k].first);
    EXPECT_EQ(host.Dialogs[k].FileName, expected[k].second);
    EXPECT_EQ(host.Dialogs[k].InitialDir, "/data/sample7/");
  }
}

}  // namespace
}  // namespace pelora::test
