// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectLoad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/CorrelationAnalysis.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "library/RefSpecLoader.h"
#include "project/AnalysedSample.h"
#include "project/BatchRun.h"
#include "project/ProjectFile.h"
#include "project/SampleFixture.h"
#include "support/TestHost.h"
#include "tiles/Mosaic.h"

namespace pelora {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using ::testing::HasSubstr;

using test::AnalyseSample;

struct Sample {
  TempDir dir;
  std::vector<std::string> files;
  std::string library, project;
  Workspace ws;
  TestHost host;
  Sample() {
    files = test::WriteSample(dir, "s1", {{1, 1}, {2, 1}});
    library = test::WriteLibrary(dir / "lib/refs.txt");
    project = dir / "s1/sample.ini";
    ws.User.DefaultsFileName = dir / "UserDefault.usd";
    AnalyseSample(ws, host, files, library, project);
  }
  Workspace Fresh() const {
    Workspace w;
    w.User.DefaultsFileName = dir / "UserDefault.usd";
    return w;
  }
};

TEST(ProjectLoad, AnalysedSampleComesBackWithoutANewAnalysis) {
  Sample s;
  ASSERT_EQ(s.ws.Analysis.ProbFiles.size(), 2u);
  EXPECT_EQ(s.ws.Analysis.ProbFiles[1], s.dir / "s1/sampleProb1.prp");
  EXPECT_EQ(FileSize(s.ws.Analysis.ProbFiles[1]), 2 * ProbRecordBytes(16));

  // What the converter measured of each tile comes from beside the tiles, not from the
  // mosaic loaded before.
  const std::string machine = FolderOf(s.files[0]) + "MachineTypeData.ini";
  test::WriteBytes(machine, test::ReadBytes(machine) + "MeasuredTilePixels=4 x 3\r\n");
  Workspace ws = s.Fresh();
  ws.Mosaic.Measured = {9, 9, 9, 9};
  TestHost host;  // nothing moved: no question is asked
  ProjectLoadResult r = LoadProject(ws, host, s.project);
  ASSERT_TRUE(r.Loaded);
  EXPECT_FALSE(r.PathsRepaired);
  EXPECT_EQ(ws.Mosaic.Measured.TileI, 4);
  EXPECT_EQ(ws.Mosaic.Measured.TileJ, 3);
  EXPECT_EQ(ws.Mosaic.Measured.ImageI, 0);
  EXPECT_EQ(ws.Project.ProjectFileName, s.project);
  EXPECT_EQ(ws.Mosaic.FPAtiles.size(), 2u);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].FPAfileName, s.files[1]);
  EXPECT_EQ(ws.Mosaic.FPAtiles[1].iZero, s.ws.Mosaic.FPAtiles[1].iZero);
  EXPECT_EQ(ws.Library.RefSpecChecked, (std::vector<bool>{true, true}));
  EXPECT_EQ(ws.Analysis.ProbFiles, s.ws.Analysis.ProbFiles);
  EXPECT_EQ(ws.Library.RefSpec.size(), 2u);
  EXPECT_EQ(ws.Mosaic.MosaicMaxM, s.ws.Mosaic.MosaicMaxM);
  EXPECT_EQ(ws.Analysis.ProbMap.SizeX(), ws.Mosaic.MosaicMaxM);
  EXPECT_TRUE(ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(ws.Mosaic.nWaveNo, 40);
  EXPECT_EQ(ws.Library.RefSpec[0].w.size(), 40u);  // matched to the map grid
  EXPECT_EQ(ws.Mosaic.mTileMin, 1);
  EXPECT_FLOAT_EQ(ws.Mosaic.OverviewMap(3, 3), s.ws.Mosaic.OverviewMap(3, 3));
  EXPECT_EQ(host.States.front(), "Loading project");
  EXPECT_EQ(host.States.back(), "Finished");
  // The probability map of a reference reads back from the project's files.
  LoadProbFile(ws.Mosaic, ws.Analysis, 0);
  EXPECT_NEAR(ws.Analysis.ProbMap(3, 3).rPearson[0][0], 1.f, 1e-4);
  EXPECT_NEAR(ws.Analysis.ProbMap(3, 3).Slope[0][0], 2.f, 1e-3);
}

// The library file says what its values are on every load; the project's record of the
// reference mode gives way to it, with a word, and stands only where the file says nothing.
TEST(ProjectLoad, TheLibraryFileSaysWhatItsValuesAre) {
  Sample s;
  const std::string project = test::ReadBytes(s.project), library = test::ReadBytes(s.library);
  const std::string marker = std::string(marker::SpecRefRawMode) + "\r\n";
  const std::size_t at = project.find(marker + "A\r\n");
  ASSERT_NE(at, std::string::npos);
  const std::string modeLine = "SpectroscopyMode=A\t\t\r\n";
  ASSERT_EQ(library.rfind(modeLine, 0), 0u);
  struct Case {
    std::string recorded, fileLine, expect;
    bool told;
  } cases[] = {
      {"%T", modeLine, "A", true},
      {"T", modeLine, "A", true},
      {"A", modeLine, "A", false},
      {"%T", "", "%T", false},  // no mode line: the project's record is all there is
  };
  for (const Case& c : cases) {
    std::string p = project;
    p.replace(at + marker.size(), 1, c.recorded);
    test::WriteBytes(s.project, p);
    test::WriteBytes(s.library, c.fileLine + library.substr(modeLine.size()));
    Workspace ws = s.Fresh();
    TestHost host;
    ASSERT_TRUE(LoadProject(ws, host, s.project).Loaded) << c.recorded;
    EXPECT_EQ(ws.Library.SpecRefRawMode, c.expect) << c.recorded << " " << c.fileLine;
    EXPECT_EQ(ws.Library.SpecRefConvMode, "A");
    ASSERT_EQ(host.Messages.size(), c.told ? 1u : 0u) << c.recorded << " " << c.fileLine;
    if (c.told) {
      EXPECT_THAT(host.Messages[0], HasSubstr(s.library));
      EXPECT_THAT(host.Messages[0], HasSubstr("\"" + c.recorded + "\""));
      EXPECT_THAT(host.Messages[0], HasSubstr("\"A\""));
    }
  }
}

TEST(ProjectLoad, MovedSampleIsRepairedAndSavedBack) {
  Sample s;
  fs::rename(s.dir / "s1", s.dir.Path() + "moved");
  fs::rename(s.library, s.dir / "lib2/refs.txt");
  const std::string project = s.dir.Path() + "moved/sample.ini";

  Workspace ws = s.Fresh();
  TestHost host;
  host.FolderAnswers.push_back(s.dir.Path() + "moved");
  host.OpenAnswers.push_back({s.dir / "lib2/refs.txt"});
  ProjectLoadResult r = LoadProject(ws, host, project);
  ASSERT_TRUE(r.Loaded);
  EXPECT_TRUE(r.PathsRepaired);
  EXPECT_EQ(ws.Mosaic.FPAtiles[0].FPAfileName, s.dir.Path() + "moved/s_xy_0001_0001.spe");
  EXPECT_EQ(ws.Library.RefSpecFile, s.dir / "lib2/refs.txt");
  // Probability files moved along with the tiles are found beside them.
  EXPECT_EQ(ws.Analysis.ProbFiles[0], s.dir.Path() + "moved/sampleProb0.prp");
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);

  // The repaired paths are in the project file now: a second load asks nothing.
  const std::string text = test::ReadBytes(project);
  EXPECT_THAT(text, HasSubstr(s.dir.Path() + "moved/s_xy_0002_0001.spe\r\n"));
  EXPECT_THAT(text, HasSubstr(s.dir.Path() + "moved/sampleProb1.prp\r\n"));
  Workspace again = s.Fresh();
  TestHost quiet;
  EXPECT_FALSE(LoadProject(again, quiet, project).PathsRepaired);
}

TEST(ProjectLoad, BrokenFileChangesNothing) {
  Sample s;
  auto lines = ReadTextLines(s.project);
  std::string cut;
  for (const auto& l : lines) {
    if (l == "****ProbFiles****") break;
    cut += l + "\r\n";
  }
  test::WriteBytes(s.dir / "cut.ini", cut);
  Workspace ws = s.Fresh();
  ws.Project.ProjectFileName = "/earlier/project.ini";
  ws.Mosaic.MachineType = "earlier";
  TestHost host;
  try {
    LoadProject(ws, host, s.dir / "cut.ini");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_THAT(e.what(), HasSubstr("****ProbFiles****"));
  }
  EXPECT_EQ(ws.Project.ProjectFileName, "/earlier/project.ini");
  EXPECT_EQ(ws.Mosaic.MachineType, "earlier");
}

TEST(ProjectLoad, LoadStoppedHalfWayLeavesNoProjectToSaveOver) {
  Sample s;
  std::filesystem::remove(s.library);
  // An earlier analysis in the workspace, not saved as a project.
  Workspace ws = s.Fresh();
  ws.Analysis.ProbFiles = {s.dir / "s1/Prob0.prp", s.dir / "s1/Prob1.prp"};
  TestHost host;
  host.OpenAnswers.push_back({});  // the relocation window closed without a library
  EXPECT_THROW(LoadProject(ws, host, s.project), IoError);
  EXPECT_TRUE(ws.Project.ProjectFileName.empty());
  EXPECT_TRUE(ws.Analysis.ProbFiles.empty());
  // A save now does nothing, and the project keeps its files.
  SaveActiveProject(ws, host);
  EXPECT_THAT(test::ReadBytes(s.project), HasSubstr(s.library));
  EXPECT_TRUE(FileExists(s.dir / "s1/sampleProb0.prp"));
}

TEST(ProjectLoad, CommandAsksForTheFile) {
  Sample s;
  Workspace ws = s.Fresh();
  TestHost host;
  host.OpenAnswers.push_back({});
  EXPECT_FALSE(ChooseAndLoadProject(ws, host).Loaded);
  host.OpenAnswers.push_back({s.dir / "missing.ini"});
  EXPECT_FALSE(ChooseAndLoadProject(ws, host).Loaded);
  host.OpenAnswers.push_back({s.project});
  EXPECT_TRUE(ChooseAndLoadProject(ws, host).Loaded);
  EXPECT_EQ(host.Dialogs.back().Filter, "Project file (*.ini)|*.INI");
  EXPECT_EQ(host.Dialogs.back().DefaultExt, ".ini");
}

}  // namespace
}  // namespace pelora
