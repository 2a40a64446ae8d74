// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "library/RefSpecLoader.h"
#include "particles/ParticleReport.h"
#include "project/BatchEntries.h"
#include "project/ProjectFile.h"
#include "project/SampleFixture.h"
#include "support/ScopedState.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Three samples s0, s1, s2 of one or two tiles, each with its project in its folder,
// and the library loaded as the batch window's "Choose reference library" does.
struct Batch {
  TempDir dir;
  Workspace ws;
  TestHost host;
  std::vector<std::vector<std::string>> tiles;
  BatchRunRequest request;
  Batch(int samples = 3) {
    ws.User.DefaultsFileName = dir / "UserDefault.usd";
    for (int k = 0; k < samples; ++k) {
      const std::string folder = "s" + std::to_string(k);
      tiles.push_back(test::WriteSample(dir, folder,
                                        k == 1 ? std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}
                                               : std::vector<std::pair<int, int>>{{1, 1}}));
      EXPECT_TRUE(AddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host, tiles.back(),
                                dir / (folder + "/sample" + std::to_string(k) + ".ini")));
    }
    host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
    EXPECT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host,
                               test::WriteLibrary(dir / "lib/refs.txt"), RefSpecLoadOrigin::Batch));
    request.Weights = {{{"0", "1", "1"}, {"0", "1", "1"}}};
    request.Checked = {true, true};
    request.WriteParticleReport = [](Workspace& w, Host&, const std::string& file) {
      WriteFileAtomic(file, std::string("particles: ") + std::to_string(w.Particles.MPlist.size()));
    };
  }
  std::string Project(int k) const {
    return dir / ("s" + std::to_string(k) + "/sample" + std::to_string(k) + ".ini");
  }
  std::string Report(int k) const {
    return dir / ("s" + std::to_string(k) + "/sample" + std::to_string(k) + "_Particles found.csv");
  }
};

TEST(BatchRun, EveryEntryIsAnalysedSavedDetectedAndLogged) {
  Batch b;
  b.request.Mode = BatchMode::VEX;
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_TRUE(r.Started);
  EXPECT_FALSE(r.AnyFailed());
  ASSERT_EQ(r.Entries.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(r.Entries[k].Analysed);
    EXPECT_TRUE(FileExists(b.Project(k)));
    EXPECT_TRUE(FileExists(
        b.dir / ("s" + std::to_string(k) + "/sample" + std::to_string(k) + "Prob1.prp")));
    EXPECT_EQ(r.Entries[k].ParticleReport, b.Report(k));
    EXPECT_TRUE(FileExists(b.Report(k)));
    EXPECT_GE(r.Entries[k].ParticlesFound, 2);  // one block of each reference per tile
  }
  EXPECT_EQ(r.Entries[1].Tiles, 2);
  EXPECT_EQ(b.ws.Project.ProjectFileName, b.Project(2));  // the last entry's project stays active

  const auto lines = ReadTextLines(b.dir / "log.prn");
  ASSERT_EQ(lines.size(), 2u + 3 * 4 + 4);  // head, three blocks of four lines, four tile lines
  EXPECT_THAT(lines[0], StartsWith("Logbook of batch processing, start:\t"));
  EXPECT_EQ(lines[1], "Reference spektrum file: \t" + b.dir / "lib/refs.txt");
  EXPECT_EQ(lines[2], "");
  EXPECT_THAT(lines[3], StartsWith("The following correlation was finished at:\t"));
  EXPECT_EQ(lines[4], "Project:\t" + b.Project(0));
  EXPECT_EQ(lines[5], "Number of tiles:\t1");
  EXPECT_EQ(lines[6], "\t" + b.tiles[0][0]);
  EXPECT_EQ(lines[10], "Number of tiles:\t2");
  EXPECT_EQ(lines[12], "\t" + b.tiles[1][1]);
  EXPECT_THAT(test::ReadBytes(b.dir / "log.prn"), HasSubstr("\r\n\r\nThe following"));
}

TEST(BatchRun, WithoutDetectionNoReportIsWritten) {
  Batch b(2);
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_EQ(r.Entries.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(FileExists(b.Project(k)));
    EXPECT_FALSE(FileExists(b.Report(k)));
    EXPECT_EQ(r.Entries[k].ParticlesFound, -1);
  }
}

TEST(BatchRun, InterruptDuringTheFirstEntryEndsAfterItsLogbookBlock) {
  Batch b;
  b.request.Mode = BatchMode::KOL;
  // "Interrupt after current batch" pressed while the first entry is being analysed.
  b.host.ConfirmAnswers.push_back(true);
  b.host.OnProcessEvents = [&](int call) {
    if (call == 3) InterruptBatchClick(b.ws.Batch, b.host);
  };
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  EXPECT_TRUE(r.Interrupted);
  ASSERT_EQ(r.Entries.size(), 1u);
  EXPECT_TRUE(r.Entries[0].Analysed);
  EXPECT_TRUE(FileExists(b.Project(0)));
  EXPECT_FALSE(FileExists(b.Report(0)));  // the detection of the interrupted entry is not run
  EXPECT_FALSE(FileExists(b.Project(1)));
  EXPECT_EQ(ReadTextLines(b.dir / "log.prn").size(), 2u + 4 + 1);
}

TEST(BatchRun, AFailingEntryInTheMiddleIsLoggedAndTheBatchGoesOn) {
  Batch b;
  b.request.Mode = BatchMode::VEX;
  std::filesystem::remove(b.tiles[1][1]);  // the second tile of the middle sample is gone
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_EQ(r.Entries.size(), 3u);
  EXPECT_TRUE(r.AnyFailed());
  EXPECT_FALSE(r.Entries[0].Failed());
  EXPECT_TRUE(r.Entries[1].Failed());
  EXPECT_THAT(r.Entries[1].Error, HasSubstr("s_xy_0002_0001.spe"));
  EXPECT_FALSE(r.Entries[2].Failed());
  EXPECT_FALSE(FileExists(b.Project(1)));
  EXPECT_FALSE(FileExists(b.Report(1)));
  EXPECT_TRUE(FileExists(b.Project(2)));
  EXPECT_TRUE(FileExists(b.Report(2)));

  const auto lines = ReadTextLines(b.dir / "log.prn");
  auto error = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Error:\t", 0) == 0; });
  ASSERT_NE(error, lines.end());
  EXPECT_EQ(*(error - 1), "\t" + b.tiles[1][1]);  // right below the failing entry's block
  EXPECT_EQ(lines.back(), "\t" + b.tiles[2][0]);
}

TEST(BatchRun, AFailedLastEntryLeavesNoProjectActive) {
  Batch b(2);
  std::filesystem::remove(b.tiles[1][1]);
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_TRUE(r.Entries[1].Failed());
  EXPECT_TRUE(b.ws.Project.ProjectFileName.empty());
  EXPECT_TRUE(b.ws.Analysis.ProbFiles.empty());
  const std::string first = test::ReadBytes(b.Project(0));
  SaveActiveProject(b.ws, b.host);  // does nothing: the first project stays as it was
  EXPECT_EQ(test::ReadBytes(b.Project(0)), first);
}

TEST(BatchRun, AnEntryWhoseAnalysisStopsWithAMessageIsLogged) {
  Batch b(2);
  b.request.Checked = {false, false};
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_EQ(r.Entries.size(), 2u);
  EXPECT_TRUE(r.Entries[0].Failed());
  EXPECT_TRUE(r.Entries[0].Error.empty());
  EXPECT_EQ(std::count(b.host.Messages.begin(), b.host.Messages.end(),
                       "Check those reference spectra you want to analyse for"),
            2);
  EXPECT_EQ(ReadTextLines(b.dir / "log.prn").size(), 2u + 5 + 6);  // blocks of one and two tiles
}

TEST(BatchRun, OneEntryOfTheListForAClusterJob) {
  Batch b;
  b.request.OnlyEntry = 2;
  BatchRunResult r = RunBatch(b.ws, b.host, b.request, b.dir / "log.prn");
  ASSERT_EQ(r.Entries.size(), 1u);
  EXPECT_EQ(r.Entries[0].Project, b.Project(2));
  EXPECT_FALSE(FileExists(b.Project(0)));
  EXPECT_TRUE(FileExists(b.Project(2)));
  b.request.OnlyEntry = 3;
  EXPECT_THROW(RunBatch(b.ws, b.host, b.request, b.dir / "log2.prn"), RangeError);
}

TEST(BatchRun, StartChecks) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  EXPECT_THAT([&] { ChooseLogbookAndRunBatch(ws, host, {}); },
              ThrowsMessage<RefusedError>(
                  StrEq("Choose a reference spectra file before running the batch processing")));
  ws.Library.RefSpecFile = test::WriteLibrary(dir / "refs.txt");
  ws.Batch.BatchProjects = {{"a.ini", "", 1, {"a"}}};
  DeleteBatchEntry(ws.Batch, 0);
  EXPECT_THAT([&] { ChooseLogbookAndRunBatch(ws, host, {}); },
              ThrowsMessage<RefusedError>(
                  StrEq("Choose projects to process before running the batch processing")));
  EXPECT_TRUE(host.Dialogs.empty());  // no logbook dialog
}

TEST(BatchRun, CancelledLogbookDialogGivesTheDatedName) {
  Batch b(1);
  b.host.SaveAnswers.push_back(std::nullopt);
  const BatchRunResult r = [&] {
    test::ScopedWorkingFolder inDir(b.dir.Path());
    return ChooseLogbookAndRunBatch(b.ws, b.host, b.request);
  }();
  EXPECT_THAT(r.Logbook, StartsWith("Logbook "));
  EXPECT_EQ(r.Logbook.find_first_of("/\\:*?\"<>|"), std::string::npos);
  EXPECT_TRUE(FileExists(b.dir.Path() + r.Logbook));
  const FileDialog& d = b.host.Dialogs.back();
  EXPECT_EQ(d.Title, "Create a logbook of the batch conversion");
  EXPECT_EQ(d.Filter, "Logbook of the batch conversion (*.prn)|*.prn");
  EXPECT_EQ(d.DefaultExt, ".prn");
}

TEST(BatchRun, ReportNames) {
  EXPECT_EQ(BatchReportName("/data/s1/sample1.ini"), "/data/s1/sample1_Particles found.csv");
  // The default project name has no folder: its report lies beside it in the current folder.
  EXPECT_EQ(BatchReportName("Project_s_xy_0001_0001"),
            "Project_s_xy_0001_0001_Particles found.csv");
}

}  // namespace
}  // namespace pelora
