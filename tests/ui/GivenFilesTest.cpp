// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "QtTestEnvironment.h"
#include "demo/DemoSample.h"
#include "ui/CommandButtonsPanel.h"
#include "ui/MainWindow.h"
#include "ui/ReferenceListPanel.h"

namespace pelora::test {
namespace {

DemoSample SmallDemo(const std::string& folder) {
  DemoSampleOptions options;
  options.TilesM = 2;
  options.TilesN = 1;
  options.FpaSize = 16;
  options.Bands = 300;
  return WriteDemoSample(folder, options);
}

std::vector<Qt::CheckState> Checks(const ui::MainWindow& w) {
  std::vector<Qt::CheckState> checks;
  for (int k = 0; k < w.RefList->List()->count(); ++k)
    checks.push_back(w.RefList->List()->item(k)->checkState());
  return checks;
}

// Files as a file manager passes them: a library before the tiles still loads over the
// mosaic, and the project opened from a fresh start looks as "Load project" leaves it.
TEST(GivenFiles, TilesLibraryAndProjectOpenAsTheirButtonsOpenThem) {
  DesktopFixture f;
  const DemoSample sample = SmallDemo(f.dir / "demo");
  ui::MainWindow& w = *f.desktop->Main;
  std::vector<std::string> given{sample.LibraryFile};
  given.insert(given.end(), sample.TileFiles.begin(), sample.TileFiles.end());
  f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  ASSERT_TRUE(w.OpenGivenFiles(given));
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  EXPECT_EQ(f.ws.Mosaic.FPAtiles.size(), sample.TileFiles.size());
  EXPECT_TRUE(w.windowTitle().contains("Mosaic loaded"));
  EXPECT_EQ(f.ws.Library.RefSpecFile, sample.LibraryFile);
  EXPECT_EQ(w.RefList->List()->count(), static_cast<int>(DemoMaterials().size()));
  EXPECT_EQ(f.host.States.back(), "Finished");

  const std::string project = f.dir / "demo/project.ini";
  f.host.SaveAnswers.push_back(project);
  QTest::mouseClick(w.CommandButtons->AnalyzeForProbabilityBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

  DesktopFixture byButton;
  byButton.host.OpenAnswers.push_back({project});
  QTest::mouseClick(byButton.desktop->Main->CommandButtons->LoadProjectBitBtn(), Qt::LeftButton);
  ASSERT_TRUE(byButton.ws.Analysis.ProbMapLoaded);

  DesktopFixture given2;
  ASSERT_TRUE(given2.desktop->Main->OpenGivenFiles({project}));
  ASSERT_TRUE(given2.host.Messages.empty()) << given2.host.Messages[0];
  EXPECT_TRUE(given2.ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(given2.ws.Project.ProjectFileName, project);
  EXPECT_EQ(given2.desktop->Main->windowTitle(), byButton.desktop->Main->windowTitle());
  EXPECT_EQ(Checks(*given2.desktop->Main), Checks(*byButton.desktop->Main));
  EXPECT_EQ(given2.ws.Mosaic.FPAtiles.size(), sample.TileFiles.size());
}

// What cannot be opened is named in a message; whatever can be opened still opens.
TEST(GivenFiles, MissingUnknownBadAndSurplusFilesAreNamed) {
  DesktopFixture f;
  const DemoSample sample = SmallDemo(f.dir / "demo");
  const std::string secondLibrary = f.dir / "other.TXT";
  std::filesystem::copy_file(sample.LibraryFile, secondLibrary);
  const std::string particles = f.dir / "p.pmp";
  const std::string badProject = f.dir / "bad.ini";
  std::ofstream(particles) << "x";
  std::ofstream(badProject) << "not a project\n";
  const std::string missing = f.dir / "missing.spe";
  struct Case {
    std::vector<std::string> files;
    std::string named;  // the file the one message names
    std::string says;
  } cases[] = {
      {{missing}, missing, "is missing"},
      {{particles}, particles, "opens a project (.ini)"},
      {{badProject}, badProject, ""},
      {{sample.LibraryFile, secondLibrary}, secondLibrary, "only one reference spectra file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    f.host.Messages.clear();
    f.host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
    EXPECT_FALSE(f.desktop->Main->OpenGivenFiles(c.files));
    ASSERT_EQ(f.host.Messages.size(), 1u);
    EXPECT_NE(f.host.Messages[0].find(c.named), std::string::npos) << f.host.Messages[0];
    EXPECT_NE(f.host.Messages[0].find(c.says), std::string::npos) << f.host.Messages[0];
    f.host.ReferenceModesAnswers.clear();
  }
  // The first of the two libraries was opened all the same.
  EXPECT_EQ(f.ws.Library.RefSpecFile, sample.LibraryFile);
}

}  // namespace
}  // namespace pelora::test
