// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/DateTimeFormat.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "project/BatchEntries.h"
#include "project/BatchLogbook.h"
#include "project/BatchManifest.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::ElementsAre;

std::vector<std::string> TileFiles(const TempDir& dir, const std::string& folder, int count) {
  std::vector<std::string> files;
  for (int k = 1; k <= count; ++k) {
    files.push_back(dir / (folder + "/s_xy_" + std::string(k < 10 ? "000" : "00") +
                           std::to_string(k) + "_0001.spe"));
    WriteBytes(files.back(), "x");
  }
  WriteBytes(dir / (folder + "/MachineTypeData.ini"), "x");
  return files;
}

TEST(BatchEntries, TwelveFilesShowElevenNamesAndTheDots) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  auto files = TileFiles(dir, "m", 12);
  host.OpenAnswers.push_back(files);
  host.SaveAnswers.push_back(dir / "m/sample.ini");
  ASSERT_TRUE(ChooseAndAddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host));
  ASSERT_EQ(ws.Batch.BatchProjects.size(), 1u);
  const BatchProcessingType& e = ws.Batch.BatchProjects[0];
  EXPECT_EQ(e.ProjectName, dir / "m/sample.ini");
  EXPECT_EQ(e.mtFN, dir / "m/MachineTypeData.ini");
  EXPECT_EQ(e.NoOfTiles, 12);
  EXPECT_EQ(e.TileNames, files);
  EXPECT_EQ(ws.Project.ProjectFileName, dir / "m/sample.ini");

  BatchListRow row = BatchRowOf(e);
  EXPECT_EQ(row.Project, "sample");
  EXPECT_EQ(row.Directory, dir.Path() + "m/");
  EXPECT_EQ(row.NoOfFiles, "12");
  std::string names;
  for (int k = 1; k <= 11; ++k)
    names += "s_xy_00" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "_0001.spe; ";
  EXPECT_EQ(row.Files, names + " ...");

  // The dialogs as the window shows them.
  ASSERT_EQ(host.Dialogs.size(), 2u);
  EXPECT_EQ(host.Dialogs[0].Filter, "Converted FTIR image files (*.spe)|*.spe|Any file (*.*)|*.*");
  EXPECT_TRUE(host.Dialogs[0].MultiSelect);
  EXPECT_EQ(host.Dialogs[1].Title, "Automatically save project file when analysis is completed");
  EXPECT_EQ(host.Dialogs[1].InitialDir, dir.Path() + "m/");
  EXPECT_EQ(host.Dialogs[1].DefaultExt, ".ini");
}

TEST(BatchEntries, CancelledProjectDialogGivesTheDefaultName) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  host.OpenAnswers.push_back(TileFiles(dir, "m", 2));
  host.SaveAnswers.push_back(std::nullopt);
  ASSERT_TRUE(ChooseAndAddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host));
  EXPECT_EQ(ws.Batch.BatchProjects[0].ProjectName, "Project_s_xy_0001_0001");
  EXPECT_EQ(BatchRowOf(ws.Batch.BatchProjects[0]).Files,
            "s_xy_0001_0001.spe; s_xy_0002_0001.spe; ");
}

TEST(BatchEntries, MissingFilesAndMachineData) {
  TempDir dir;
  Workspace ws;
  TestHost host;
  auto files = TileFiles(dir, "m", 1);
  files.push_back(dir / "m/gone.spe");
  ASSERT_TRUE(AddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host, files, dir / "m/p.ini"));
  EXPECT_THAT(host.Messages, ElementsAre("The file " + files[1] + " is missing"));

  // Without a machine data file no entry is added and no project dialog is shown.
  WriteBytes(dir / "bare/a_xy_0001_0001.spe", "x");
  host.OpenAnswers.push_back({dir / "bare/a_xy_0001_0001.spe"});
  EXPECT_THAT([&] { ChooseAndAddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host); },
              testing::ThrowsMessage<IoError>(testing::StrEq(
                  "You must add a file with the name \"MachineTypeData.ini\" which contains the "
                  "machine info")));
  EXPECT_EQ(ws.Batch.BatchProjects.size(), 1u);
  EXPECT_EQ(host.Dialogs.size(), 1u);

  host.OpenAnswers.push_back({});  // cancelled
  EXPECT_FALSE(ChooseAndAddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, host));
}

TEST(BatchEntries, DeleteMovesLaterEntriesForward) {
  Workspace ws;
  ws.Batch.BatchProjects = {
      {"a.ini", "", 1, {"a"}}, {"b.ini", "", 1, {"b"}}, {"c.ini", "", 1, {"c"}}};
  DeleteBatchEntry(ws.Batch, 1);
  ASSERT_EQ(ws.Batch.BatchProjects.size(), 2u);
  EXPECT_EQ(ws.Batch.BatchProjects[1].ProjectName, "c.ini");
  DeleteBatchEntry(ws.Batch, -1);  // no row selected
  DeleteBatchEntry(ws.Batch, 5);
  EXPECT_EQ(ws.Batch.BatchProjects.size(), 2u);
}

TEST(BatchEntries, LibraryLabel) {
  Workspace ws;
  ws.Library.RefSpecFile = "/lib/polymers 2.txt";
  EXPECT_EQ(LibraryInUseLabel(ws.Library, true), "Library in use: \tpolymers 2");
  EXPECT_EQ(LibraryInUseLabel(ws.Library, false), "Library in use: polymers 2");
}

TEST(BatchEntries, InterruptNeedsConfirmation) {
  Workspace ws;
  TestHost host;
  host.ConfirmAnswers = {false, true};
  InterruptBatchClick(ws.Batch, host);
  EXPECT_FALSE(ws.Batch.InterruptBatch);
  InterruptBatchClick(ws.Batch, host);
  EXPECT_TRUE(ws.Batch.InterruptBatch);
  EXPECT_EQ(host.Questions[0],
            "Please confirm you want to interrupt the batch processing after the ongoing project "
            "is completed");
}

std::tm Time(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return t;
}

TEST(BatchManifest, EntriesSkipBlankLinesAndEmptyCellsAndNeedAProjectAndATile) {
  TempDir dir;
  const std::string path = dir / "manifest.txt";
  WriteBytes(path, "a.ini\tt1.spe\t\tt2.spe\t\r\n\r\n  \nb.ini\tu.spe\n");
  const auto entries = ReadBatchManifest(path);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Project, "a.ini");
  EXPECT_THAT(entries[0].Tiles, ElementsAre("t1.spe", "t2.spe"));
  EXPECT_EQ(entries[1].Project, "b.ini");
  EXPECT_THAT(entries[1].Tiles, ElementsAre("u.spe"));
  for (const std::string text :
       {"a.ini\n", "a.ini\t\t\n", "\tt.spe\n", "a.ini\tt.spe\n\nb.ini\n"}) {
    WriteBytes(path, text);
    EXPECT_THROW(ReadBatchManifest(path), IoError) << text;
  }
  EXPECT_THROW(ReadBatchManifest(dir / "none.txt"), IoError);
}

TEST(DateTimeFormat, ShortFormsOfTheUser) {
  const std::tm t = Time(2026, 3, 7, 15, 4, 9);
  struct Case {
    std::string pattern, text;
  };
  const std::vector<Case> cases = {{"dd.MM.yyyy", "07.03.2026"}, {"M/d/yy", "3/7/26"},
                                   {"hh:mm:ss", "15:04:09"},     {"h:mm AP", "3:04 PM"},
                                   {"yyyy-MM-dd", "2026-03-07"}, {"H'h'mm", "15h04"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDateTimePattern(t, c.pattern), c.text) << c.pattern;
  FormatSettings us;
  us.ShortDateFormat = "M/d/yyyy";
  us.ShortTimeFormat = "h:mm AP";
  EXPECT_EQ(FormatShortDateTime(t, us), "3/7/2026 3:04 PM");
  // The fallback logbook name holds no character a file name cannot.
  EXPECT_EQ(FallbackLogbookName(t, us), "Logbook 3-7-2026 3-04 PM");
  EXPECT_EQ(FallbackLogbookName(t, FormatSettings{}), "Logbook 07.03.2026 15-04-09");
}

TEST(BatchLogbook, LinesAreTabSeparatedWithCrLfAndWrittenAtOnce) {
  TempDir dir;
  const std::string path = dir / "log.prn";
  BatchLogbook log(path, "07.03.2026 15:04:09",
                   "/lib/r\xC3\xA9"
                   "fs.txt");
  BatchProcessingType e{"/p/s1.ini", "/p/MachineTypeData.ini", 2, {"/p/a.spe", "/p/b.spe"}};
  log.EntryBlock("07.03.2026 15:10:00", e);
  // Already on disk before the logbook is closed.
  EXPECT_EQ(ReadBytes(path),
            "Logbook of batch processing, start:\t07.03.2026 15:04:09\r\n"
            "Reference spektrum file: \t/lib/r\xE9"
            "fs.txt\r\n"
            "\r\n"
            "The following correlation was finished at:\t07.03.2026 15:10:00\r\n"
            "Project:\t/p/s1.ini\r\n"
            "Number of tiles:\t2\r\n"
            "\t/p/a.spe\r\n"
            "\t/p/b.spe\r\n");
  log.Close();
  EXPECT_THROW(BatchLogbook(dir.Path() + "no/such/folder/log.prn", "", ""), IoError);
}

}  // namespace
}  // namespace pelora
