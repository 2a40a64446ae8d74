// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "project/ProjectApply.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectRelocation.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three tiles and a library that lived in "old/" and now live in "new/"; only the
// first two tiles were moved along, the third is in neither place.
struct Moved {
  TempDir dir;
  Workspace ws;
  Moved() {
    for (const char* name : {"s_xy_0001_0001.spe", "s_xy_0002_0001.spe"})
      WriteBytes(dir / (std::string("new/") + name), "x");
    WriteBytes(dir / "newlib/refs.txt", "x");
    ws.Mosaic.FPAtiles = {{dir.Path() + "old/s_xy_0001_0001.spe", 0, 0, 1, 1},
                          {dir.Path() + "old/s_xy_0002_0001.spe", 16, 0, 2, 1},
                          {dir.Path() + "old/s_xy_0003_0001.spe", 32, 0, 3, 1}};
    ws.Library.RefSpecFile = dir.Path() + "old/refs.txt";
  }
};

TEST(ProjectRelocation, MissingFilesAreReportedWithTheirLines) {
  Moved m;
  PathRepairQuestion q = FindMovedProjectFiles(m.ws.Mosaic, m.ws.Library, m.ws.Project);
  EXPECT_TRUE(m.ws.Project.ProjectPathsChanged);
  EXPECT_EQ(m.ws.Mosaic.MissingTileIndex, 2);
  EXPECT_TRUE(q.TilesMissing);
  EXPECT_TRUE(q.LibraryMissing);
  EXPECT_EQ(q.OldTileFolder, m.dir.Path() + "old/");
  ASSERT_EQ(q.TileLines.size(), 3u);
  EXPECT_EQ(q.TileLines[0], "The file path " + m.dir.Path() + "old/ is not valid");
  EXPECT_THAT(q.TileLines[2], HasSubstr("You do this by chosing one arbitrary *.spe file"));
  EXPECT_THAT(q.LibraryLines,
              ElementsAre("The file path " + m.dir.Path() + "old/refs.txt is not valid",
                          "You probably have moved the files. To rectify this issue, you need to "
                          "show Pelora where to find the reference spectra file."));
}

TEST(ProjectRelocation, ChosenFolderMovesEveryTileAndTheLibrary) {
  Moved m;
  TestHost host;
  host.FolderAnswers.push_back(m.dir / "new");
  host.OpenAnswers.push_back({m.dir / "newlib/refs.txt"});
  RepairProjectPaths(m.ws.Mosaic, m.ws.Library, m.ws.Project, host);
  // The folder holds only two of the three tiles; all three are redirected.
  EXPECT_EQ(m.ws.Mosaic.FPAtiles[0].FPAfileName, m.dir.Path() + "new/s_xy_0001_0001.spe");
  EXPECT_EQ(m.ws.Mosaic.FPAtiles[2].FPAfileName, m.dir.Path() + "new/s_xy_0003_0001.spe");
  EXPECT_EQ(m.ws.Mosaic.NewTileDirectory, m.dir / "new");
  EXPECT_EQ(m.ws.Library.RefSpecFile, m.dir / "newlib/refs.txt");
  EXPECT_TRUE(m.ws.Project.ProjectPathsChanged);
  EXPECT_EQ(host.Dialogs.at(0).Filter, "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*");
}

TEST(ProjectRelocation, AChosenTileFileGivesItsFolder) {
  Moved m;
  SetNewTileDirectory(m.ws.Mosaic, m.dir / "new/s_xy_0002_0001.spe");
  EXPECT_EQ(m.ws.Mosaic.NewTileDirectory, m.dir.Path() + "new/");
  EXPECT_EQ(m.ws.Mosaic.FPAtiles[1].FPAfileName, m.dir.Path() + "new/s_xy_0002_0001.spe");
  EXPECT_THROW(SetNewTileDirectory(m.ws.Mosaic, m.dir.Path() + "nowhere"), IoError);
  EXPECT_THROW(SetNewRefSpecFile(m.ws.Library, m.ws.Project, m.dir.Path() + "nowhere.txt"),
               IoError);
}

TEST(ProjectRelocation, NoChoiceLeavesThePathsAndNothingMissingAsksNothing) {
  Moved m;
  TestHost host;
  host.FolderAnswers.push_back(std::nullopt);
  host.OpenAnswers.push_back({});
  RepairProjectPaths(m.ws.Mosaic, m.ws.Library, m.ws.Project, host);
  EXPECT_EQ(m.ws.Mosaic.FPAtiles[0].FPAfileName, m.dir.Path() + "old/s_xy_0001_0001.spe");
  EXPECT_TRUE(m.ws.Project.ProjectPathsChanged);  // the load still saves the project back

  Workspace ws;
  WriteBytes(m.dir / "here/a.spe", "x");
  WriteBytes(m.dir / "here/l.txt", "x");
  ws.Mosaic.FPAtiles = {{m.dir / "here/a.spe", 0, 0, 1, 1}};
  ws.Library.RefSpecFile = m.dir / "here/l.txt";
  TestHost quiet;  // any question would throw: none is asked
  RepairProjectPaths(ws.Mosaic, ws.Library, ws.Project, quiet);
  EXPECT_FALSE(ws.Project.ProjectPathsChanged);
}

TEST(ProjectRelocation, MissingProbabilityFilesAreLookedForInTheNewTileFolder) {
  TempDir dir;
  WriteBytes(dir / "new/sProb0.prp", "x");
  ProjectData d;
  d.RefSpectraCount = 2;
  d.ProbFiles = {dir.Path() + "old/sProb0.prp", dir / "kept/sProb1.prp"};
  WriteBytes(d.ProbFiles[1], "x");
  Workspace ws;
  ws.Library.RefSpectraCount = 2;
  ws.Mosaic.NewTileDirectory = dir / "new";
  ApplyProjectReferences(ws.Mosaic, ws.Library, ws.Analysis, d, "p.ini");
  EXPECT_EQ(ws.Analysis.ProbFiles[0], dir.Path() + "new/sProb0.prp");
  EXPECT_EQ(ws.Analysis.ProbFiles[1], dir.Path() + "kept/sProb1.prp");
}

}  // namespace
}  // namespace pelora
