// SPDX-License-Identifier: GPL-3.0-or-later
// The sidecar written back as the reader reads it: every key, in its order, relative entries
// kept relative, and a write that fails leaving the old file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/Errors.h"
#include "reports/SampleMetadata.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

TEST(SampleMetadataWriter, EveryKeyComesBackAsItWasWritten) {
  const std::string text =
      "{\"truth\": \"known/KnownParticles.csv\", \"sample_name\": \"Lake \u00C4, site 3\","
      " \"volume\": 250, \"volume_unit\": \"\u00B5L\", \"filter_diameter_mm\": 25,"
      " \"filter_area_mm2\": 380.5, \"fraction_analysed\": 0.125,"
      " \"blank_project\": \"../b1/p.ini\", \"blank_projects\": [\"../b1/p.ini\", \"/abs/b2.ini\"],"
      " \"recovery_file\": \"rec.json\"}";
  const SampleMetadata m = ParseSampleMetadata(text, "d/p.sample.json");
  const std::string written = SampleMetadataJson(m);
  const SampleMetadata back = ParseSampleMetadata(written, "d/p.sample.json");
  EXPECT_EQ(back.SampleName, m.SampleName);
  EXPECT_EQ(back.Volume, 250.0);
  EXPECT_EQ(back.VolumeUnit, "\u00B5L");
  EXPECT_EQ(back.FilterDiameterMm, 25.0);
  EXPECT_EQ(back.FilterAreaMm2, 380.5);
  EXPECT_EQ(back.FractionAnalysed, 0.125);
  EXPECT_EQ(back.BlankProject, "../b1/p.ini");
  EXPECT_EQ(back.BlankProjects, (std::vector<std::string>{"../b1/p.ini", "/abs/b2.ini"}));
  EXPECT_EQ(back.RecoveryFile, "rec.json");
  EXPECT_EQ(back.TruthFile, "known/KnownParticles.csv");
  EXPECT_EQ(TruthFilePath(back), "d/known/KnownParticles.csv");
  EXPECT_EQ(SampleMetadataJson(back), written);
  // The keys in the documented order, whatever the order read.
  EXPECT_LT(written.find("\"sample_name\""), written.find("\"volume\""));
  EXPECT_LT(written.find("\"recovery_file\""), written.find("\"truth\""));
  // Keys not given stay out, rather than being written empty.
  EXPECT_EQ(SampleMetadataJson(ParseSampleMetadata("{\"volume\": 2, \"volume_unit\": \"L\"}", "x")),
            "{\n  \"volume\": 2.0,\n  \"volume_unit\": \"L\"\n}\n");
}

TEST(SampleMetadataWriter, EntriesAreRelativeOnlyWithinTheSidecarsFolder) {
  struct Case {
    const char* file;
    const char* entry;
  } cases[] = {
      {"/lab/s1/blank.ini", "blank.ini"},
      {"/lab/s1/blanks/b1.ini", "blanks/b1.ini"},
      {"/lab/s2/blank.ini", "/lab/s2/blank.ini"},
      {"/lab/s1/../s2/blank.ini", "/lab/s1/../s2/blank.ini"},
      {"/lab/s10/blank.ini", "/lab/s10/blank.ini"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SidecarEntryFor("/lab/s1/p.sample.json", c.file), c.entry) << c.file;
  // A file the desktop on Windows chose elsewhere keeps its drive, read back as written.
  EXPECT_EQ(SidecarEntryFor("C:/lab/s1/p.sample.json", "C:/lab/s1/b.ini"), "b.ini");
  EXPECT_EQ(SidecarEntryPath("C:/lab/s1/p.sample.json", "D:/blanks/b.ini"), "D:/blanks/b.ini");
  EXPECT_EQ(SidecarEntryPath("C:/lab/s1/p.sample.json", "b.ini"), "C:/lab/s1/b.ini");
  for (const char* whole : {"/b.ini", "C:/b.ini", "c:\\b.ini", "\\\\server\\b.ini"})
    EXPECT_TRUE(IsAbsoluteEntry(whole)) << whole;
  for (const char* relative : {"b.ini", "../b.ini", "C:b.ini", "1:/b.ini"})
    EXPECT_FALSE(IsAbsoluteEntry(relative)) << relative;
}

TEST(SampleMetadataWriter, AWriteReplacesTheFileWholeOrNotAtAll) {
  test::TempDir dir;
  const std::string path = dir / "p.sample.json";
  SampleMetadata m;
  m.SampleName = "first";
  m.BlankProjects = {"b1.ini", "b2.ini"};
  WriteSampleMetadata(path, m);
  EXPECT_EQ(ReadSampleMetadata(path).BlankProjects, m.BlankProjects);
  m.SampleName = "second";
  m.BlankProjects.clear();
  WriteSampleMetadata(path, m);
  const SampleMetadata back = ReadSampleMetadata(path);
  EXPECT_EQ(back.SampleName, "second");
  EXPECT_TRUE(back.BlankProjects.empty());
  // A sidecar whose place is taken by a folder is not written, and nothing is left behind.
  std::filesystem::create_directory(dir / "q.sample.json");
  try {
    WriteSampleMetadata(dir / "q.sample.json", m);
    FAIL() << "written over a folder";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("q.sample.json"), std::string::npos) << e.what();
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.sample.json", "q.sample.json"}));
}

}  // namespace
}  // namespace pelora
