// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "project/ProjectApply.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileReader.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "support/Version.h"

namespace pelora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using ::testing::HasSubstr;

// Two tiles of 16 pixels in `dir`, a library of three references of which 0 and 2 are
// checked, and probability files under the analysis's names with distinct contents.
Workspace MakeWorkspace(const TempDir& dir) {
  Workspace ws;
  ws.Mosaic.MachineType = "Agilent 620 FTIR";
  ws.Mosaic.FPAresolution = 5.5f;
  SetFPAsize(ws.Mosaic, 16);
  ws.Mosaic.SpecFPArawMode = "%T";
  ws.Mosaic.SpecFPAConvMode = "A";
  ws.Library.SpecRefRawMode = "T";
  ws.Library.SpecRefConvMode = "A";
  AnalysisSettings& s = ws.User.Settings;
  s.WidthOfArrayToCreateDerivatives = 11;
  s.SpectraOrderToShow = 1;
  s.PearsonsCorrelationWeights = {{{3, 4}, {5, 6}, {7, 8}}};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 2; ++k)
      s.CorrelationThresholds[r][k] = 0.05f * static_cast<float>(r * 2 + k + 1);
  s.CO2boundaries = {2200.f, 2400.f};
  s.NoiseBoundaries = {2000.f, 2100.f};
  s.MaxSignalRange = {900.f, 3500.f};
  s.NoiseToMaxSignal = 0.5f;
  s.Include2ndDerivative = false;
  s.SuppressNegativeCorrelation = false;
  s.ExcludeCO2 = false;
  s.JoinParticlesInGroups = false;
  s.FillParticleBoundaries = false;
  s.MakeSP1whileConvert = true;
  s.MakeSP2whileConvert = true;
  s.IgnoreSmallMPs = 7;
  s.HeatMapBoundaryMinScore = -0.25f;
  s.HeatMapBoundaryMaxScore = 1.5f;
  ws.Mosaic.FPAtiles = {{dir / "tiles/s_xy_0001_0001.spe", 0, 0, 1, 1},
                        {dir / "tiles/s_xy_0002_0001.spe", 16, 0, 2, 1}};
  ws.Mosaic.mTileMin = 1;
  ws.Mosaic.nTileMin = 1;
  ws.Mosaic.MosaicMaxM = 32;
  ws.Mosaic.MosaicMaxN = 32;
  ws.Library.RefSpecFile = dir / "lib/refs.txt";
  ws.Library.RefSpectraCount = 3;
  ws.Library.RefSpecChecked = {true, false, true};
  ws.Library.ProbWeights = {{{1.f, 2.f, 0.f}, {0.5f, 0.25f, 0.f}}};
  ws.Library.UseAllSpectraRange = false;
  for (std::uint32_t i = 0; i < 3; ++i) {
    ws.Analysis.ProbFiles.push_back(ProbFileName(ws.Mosaic, i));
    // Three tile records where the mosaic has two: a copy must take exactly two.
    WriteBytes(ws.Analysis.ProbFiles.back(),
               std::string(3 * ProbRecordBytes(16), static_cast<char>('a' + i)));
  }
  return ws;
}

std::vector<std::string> Lines(const std::string& path) {
  return ReadTextLines(path);
}

TEST(ProjectFileWriter, WritesSectionsInOrderWithTheirNumberFormats) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  const std::string project = dir / "tiles/sampleA.ini";
  WriteProjectToIniFile(ws, host, SaveOrigin::MainWindow, project);

  const std::string bytes = ReadBytes(project);
  EXPECT_THAT(
      bytes,
      HasSubstr("****MachineType****\r\nAgilent 620 FTIR\r\n****FPRresolution****\r\n5.50\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****NoiceToMaxSignal****\r\n 5.00000000000000E-0001\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****HeatMapBoundaryMinScore****\r\n-2.50000000000000E-0001\r\n"));
  EXPECT_THAT(bytes,
              HasSubstr("****PearsonsCorrelationWeights****\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****Include2ndDerivative****\r\nFALSE\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****MakeSP1whileConvert****\r\nTRUE\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****nFPAtile****\r\n1\r\n****FPAtiles****\r\n" +
                               ws.Mosaic.FPAtiles[0].FPAfileName + "\r\n0\r\n0\r\n1\r\n1\r\n" +
                               ws.Mosaic.FPAtiles[1].FPAfileName + "\r\n16\r\n0\r\n2\r\n1\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****RefSpecFile****\r\n" + ws.Library.RefSpecFile +
                               "\r\ntrue\r\nfalse\r\ntrue\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****ProbFiles****\r\n" + dir / "tiles/sampleAProb0.prp\r\n"));
  EXPECT_THAT(bytes, HasSubstr("****UseAllSpectraRange****\r\nfalse\r\n"));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  // The markers stand in the order of the file format, each once.
  std::vector<std::string> markers;
  for (const auto& line : Lines(project))
    if (line.rfind("****", 0) == 0) markers.push_back(line);
  EXPECT_THAT(
      markers,
      ::testing::ElementsAre(
          marker::MachineType, marker::FPRresolution, marker::FPAsize, marker::SpecFPArawMode,
          marker::SpecFPAConvMode, marker::SpecRefRawMode, marker::SpecRefConvMode,
          marker::WidthOfArrayToCreateDerivatives, marker::SpectraOrderToShow,
          marker::PearsonsCorrelationWeights, marker::CorrelationThresholds, marker::CO2boundaries,
          marker::NoiseBoundaries, marker::MaxSignalRange, marker::NoiseToMaxSignal,
          marker::Include2ndDerivative, marker::SuppressNegativeCorrelation, marker::ExcludeCO2,
          marker::JoinParticlesInGroups, marker::FillParticleBoundaries,
          marker::MakeSP1whileConvert, marker::MakeSP2whileConvert, marker::IgnoreSmallMPs,
          marker::HeatMapBoundaryMinScore, marker::HeatMapBoundaryMaxScore, marker::nFPAtile,
          marker::FPAtiles, marker::mnTileMin, marker::MosaicMax, marker::RefSpectraCount,
          marker::RefSpecFile, marker::ProbWeights, marker::ProbFiles, marker::UseAllSpectraRange));
}

TEST(ProjectFileWriter, PixelSizeUsesTheDecimalSeparator) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  ws.User.Format.DecimalSeparator = ',';
  TestHost host;
  WriteProjectToIniFile(ws, host, SaveOrigin::MainWindow, dir / "p.ini");
  EXPECT_THAT(ReadBytes(dir / "p.ini"), HasSubstr("****FPRresolution****\r\n5,50\r\n"));
  // Reals keep their point whatever the separator.
  EXPECT_THAT(ReadBytes(dir / "p.ini"), HasSubstr(" 5.00000000000000E-0001"));
}

// The file stays Windows-1252: a name whose letters it holds (µ) is written and read back
// as such; one it cannot hold is refused, naming the name and the letter, and nothing of
// the project is written (a '?' in its place would name no tile).
TEST(ProjectFileWriter, ANameTheEncodingCannotHoldIsRefused) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Mosaic.FPAtiles[0].FPAfileName = dir / "Probe 3 µm/s_xy_0001_0001.spe";
  const std::string project = dir / "tiles/sampleA.ini";
  WriteProjectToIniFile(ws, host, SaveOrigin::MainWindow, project);
  EXPECT_THAT(ReadBytes(project), HasSubstr("Probe 3 \xB5m/s_xy_0001_0001.spe\r\n"));
  const std::vector<std::string> lines = ReadTextLines(project);
  EXPECT_NE(std::find(lines.begin(), lines.end(), ws.Mosaic.FPAtiles[0].FPAfileName), lines.end());

  const struct {
    std::string folder, letter, code;
  } cases[] = {{"Проба", "П", "U+041F"}, {"試料 µ", "試", "U+8A66"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Workspace other = MakeWorkspace(dir);
    other.Mosaic.FPAtiles[1].FPAfileName = dir / (c.folder + "/s_xy_0002_0001.spe");
    const std::string second = dir / "tiles/sampleB.ini";
    const std::string what = test::ErrorOf<IoError>(
        [&] { WriteProjectToIniFile(other, host, SaveOrigin::MainWindow, second); }, "no error");
    EXPECT_EQ(what, "'" + second + "': cannot hold '" + other.Mosaic.FPAtiles[1].FPAfileName +
                        "': its character '" + c.letter + "' (" + c.code +
                        ") has no place in the project file's encoding, Windows-1252; rename it "
                        "without that character");
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_FALSE(std::filesystem::exists(dir / "tiles/sampleBProb0.prp"));
  }
}

TEST(ProjectFile, RoundTripGivesTheSameState) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  const std::string project = dir / "tiles/sampleA.ini";
  WriteProjectToIniFile(ws, host, SaveOrigin::MainWindow, project);

  Workspace back;
  back.User.Settings.SpectraOrderToShow = 2;
  ProjectData d = ReadProjectFile(project, back.User.Settings, '.');
  ApplyProjectHead(back.User.Settings, back.Mosaic, back.Library, d);
  back.Library.RefSpectraCount = 3;  // as the library load sets it
  ApplyProjectReferences(back.Mosaic, back.Library, back.Analysis, d, project);

  AnalysisSettings expected = ws.User.Settings;
  expected.SpectraOrderToShow = 2;  // not taken from the file
  EXPECT_EQ(back.User.Settings, expected);
  EXPECT_EQ(back.Mosaic.MachineType, ws.Mosaic.MachineType);
  EXPECT_FLOAT_EQ(back.Mosaic.FPAresolution, 5.5f);
  EXPECT_EQ(back.Mosaic.FPAsize, 16);
  EXPECT_TRUE((back.Mosaic.FPAsize == 16));
  EXPECT_EQ(back.Mosaic.SpecFPArawMode, "%T");
  EXPECT_EQ(back.Mosaic.SpecFPAConvMode, "A");
  EXPECT_EQ(back.Library.SpecRefRawMode, "T");
  EXPECT_EQ(back.Library.SpecRefConvMode, "A");
  ASSERT_EQ(back.Mosaic.FPAtiles.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(back.Mosaic.FPAtiles[k].FPAfileName, ws.Mosaic.FPAtiles[k].FPAfileName);
    EXPECT_EQ(back.Mosaic.FPAtiles[k].iZero, ws.Mosaic.FPAtiles[k].iZero);
    EXPECT_EQ(back.Mosaic.FPAtiles[k].jZero, ws.Mosaic.FPAtiles[k].jZero);
    EXPECT_EQ(back.Mosaic.FPAtiles[k].mTile, ws.Mosaic.FPAtiles[k].mTile);
    EXPECT_EQ(back.Mosaic.FPAtiles[k].nTile, ws.Mosaic.FPAtiles[k].nTile);
  }
  EXPECT_EQ(back.Mosaic.MosaicMaxM, 32);
  EXPECT_EQ(back.Mosaic.MosaicMaxN, 32);
  EXPECT_EQ(back.Library.RefSpecFile, ws.Library.RefSpecFile);
  EXPECT_EQ(back.Library.RefSpecChecked, ws.Library.RefSpecChecked);
  EXPECT_EQ(back.Library.ProbWeights, ws.Library.ProbWeights);
  EXPECT_EQ(back.Analysis.ProbFiles, ws.Analysis.ProbFiles);
  EXPECT_EQ(back.Library.UseAllSpectraRange, ws.Library.UseAllSpectraRange);
}

// A file of only the required sections, with the values of the small workspace.
std::vector<std::string> RequiredOnly() {
  return {"****MachineType****",
          "M",
          "****FPRresolution****",
          "5.50",
          "****FPAsize****",
          "32",
          "****SpecFPArawMode****",
          "A",
          "****SpecFPAConvMode****",
          "A",
          "****SpecRefRawMode****",
          "A",
          "****SpecRefConvMode****",
          "A",
          "****nFPAtile****",
          "0",
          "****FPAtiles****",
          "/t/a_xy_0001_0001.spe",
          "0",
          "0",
          "1",
          "1",
          "****mnTileMin****",
          "1",
          "1",
          "****MosaicMax****",
          "32",
          "32",
          "****RefSpectraCount****",
          "1",
          "****RefSpecFile****",
          "/l.txt",
          "true",
          "****ProbWeights****",
          "1",
          "0",
          "0",
          "1",
          "0",
          "0",
          "****ProbFiles****",
          "/t/aProb0.prp",
          "****UseAllSpectraRange****",
          "true"};
}

TEST(ProjectFileReader, RequiredSectionsAloneLoadAndOptionalSettingsStay) {
  AnalysisSettings current;
  current.IgnoreSmallMPs = 9;
  current.CO2boundaries = {1.f, 2.f};
  ProjectData d = ParseProjectFile("p.ini", RequiredOnly(), current, '.');
  EXPECT_EQ(d.Settings, current);
  EXPECT_EQ(d.FPAsize, 32);
  EXPECT_TRUE(d.UseAllSpectraRange);
  EXPECT_EQ(d.ProbFiles, std::vector<std::string>{"/t/aProb0.prp"});

  Workspace ws;
  SetFPAsize(ws.Mosaic, 16);
  ApplyProjectHead(ws.User.Settings, ws.Mosaic, ws.Library, d);
  EXPECT_FALSE((ws.Mosaic.FPAsize == 16));
  EXPECT_TRUE((ws.Mosaic.FPAsize == 32));
  EXPECT_FALSE((ws.Mosaic.FPAsize == 64) || (ws.Mosaic.FPAsize == 128));
}

TEST(ProjectFileReader, MarkersAreFoundInAnyCaseAndOrderButNotWithABlank) {
  auto lines = RequiredOnly();
  // Sections in another order, markers in other letter cases.
  lines.insert(lines.begin(),
               {"****ignoresmallmps****", "12", "****CO2BOUNDARIES****", "2000", "2500"});
  lines.insert(lines.end(), {"****ExcludeCO2**** ", "FALSE", "****NoiceToMaxSignal****"});
  AnalysisSettings current;
  ProjectData d = ParseProjectFile("p.ini", lines, current, '.');
  EXPECT_EQ(d.Settings.IgnoreSmallMPs, 12);
  EXPECT_EQ(d.Settings.CO2boundaries, (std::array<float, 2>{2000.f, 2500.f}));
  EXPECT_TRUE(d.Settings.ExcludeCO2);  // the marker with a blank is not found
  EXPECT_EQ(d.Settings.NoiseToMaxSignal,
            current.NoiseToMaxSignal);  // the file ends before its value
}

TEST(ProjectFileReader, FileEndingBeforeARequiredSectionNamesIt) {
  const auto full = RequiredOnly();
  struct Case {
    std::size_t keep;  // lines kept from the top
    std::string message;
  };
  const std::vector<Case> cases = {
      {0, "the required section ****MachineType**** is missing"},
      {3, "the file ends inside the required section ****FPRresolution****"},
      {14, "the required section ****nFPAtile**** is missing"},
      {20, "the file ends inside the required section ****FPAtiles****"},
      {33, "the required section ****ProbWeights**** is missing"},
      {41, "the file ends inside the required section ****ProbFiles****"},
      {43, "the file ends inside the required section ****UseAllSpectraRange****"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines(full.begin(),
                                   full.begin() + static_cast<std::ptrdiff_t>(c.keep));
    try {
      ParseProjectFile("cut.ini", lines, AnalysisSettings{}, '.');
      ADD_FAILURE() << "no error with " << c.keep << " lines";
    } catch (const IoError& e) {
      EXPECT_THAT(e.what(), HasSubstr("'cut.ini'")) << c.keep;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.keep;
    }
  }
}

TEST(ProjectFileReader, BadValuesNameTheLine) {
  struct Case {
    std::size_t line;  // 0-based index of the value replaced
    std::string text;
    std::string message;
    bool range;
  };
  const std::vector<Case> cases = {
      {5, "x32", "line 6 (****FPAsize****): 'x32' is not a valid integer", false},
      {5, "300", "line 6 (****FPAsize****): 300 is outside 0 to 255", true},
      {3, "abc", "line 4 (****FPRresolution****): 'abc' is not a valid number", false},
      {18, "-1", "line 19 (****FPAtiles****): -1 is outside 0 to 65535", true},
      {34, "one", "line 35 (****ProbWeights****): 'one' is not a valid number", false},
      // A map larger than its tiles reach would be allocated before any tile is read.
      {27, "60000",
       "line 28 (****MosaicMax****): a map of 32 x 60000 pixels is larger than the 32 x 32 that "
       "its tiles reach",
       true},
      {26, "33", "line 27 (****MosaicMax****): a map of 33 x 32 pixels", true},
      {3, "nan", "line 4 (****FPRresolution****): NAN is not a finite number of 0 or above", true},
      {3, "-5", "line 4 (****FPRresolution****): -5 is not a finite number of 0 or above", true},
      {3, "-5,5", "line 4 (****FPRresolution****): -5.5 is not a finite number of 0", true},
      {5, "0", "line 6 (****FPAsize****): 0 is not an FPA size of 16, 32, 64 or 128", true},
      {5, "48", "line 6 (****FPAsize****): 48 is not an FPA size of 16, 32, 64 or 128", true},
      {15, "-1", "line 16 (****nFPAtile****): -1 is outside 0 to 65534", true},
      {26, "2147483647", "line 27 (****MosaicMax****): 2147483647 is outside 0 to 65535", true},
      {27, "-3", "line 28 (****MosaicMax****): -3 is outside 0 to 65535", true},
      {34, "nan", "line 35 (****ProbWeights****): NAN is not a finite number", true},
      {36, "1e300", "line 37 (****ProbWeights****): 1E+300 is too large", true},
      // A tile's place is a field of the project: named with its line, not as the tile's fault.
      {18, "16",
       "line 19 (****FPAtiles****): tile 1 ('/t/a_xy_0001_0001.spe') at [16][0] is not on the "
       "grid of FPA size 32",
       true},
      {19, "32",
       "line 19 (****FPAtiles****): tile 1 ('/t/a_xy_0001_0001.spe') at [0][32] lies outside the "
       "map of 32 x 32 pixels that line 27 (****MosaicMax****) gives",
       true},
  };
  // Optional sections put in front: their values are checked the same way.
  struct Optional {
    std::vector<std::string> section;
    std::string message;
  };
  const std::vector<Optional> optional = {
      {{"****WidthOfArrayToCreateDerivatives****", "0"},
       "line 2 (****WidthOfArrayToCreateDerivatives****): 0 is not an odd number from 3 to 99"},
      {{"****WidthOfArrayToCreateDerivatives****", "255"},
       "line 2 (****WidthOfArrayToCreateDerivatives****): 255 is not an odd number from 3 to 99"},
      {{"****CorrelationTresholds****", "0.1", "nan"},
       "line 3 (****CorrelationTresholds****): NAN is not a finite number"},
      {{"****CO2boundaries****", "-inf"}, "line 2 (****CO2boundaries****): -INF is not a finite"},
      {{"****HeatMapBoundaryMaxScore****", "1e39"},
       "line 2 (****HeatMapBoundaryMaxScore****): 1E+39 is too large"},
  };
  for (const auto& o : optional) {
    auto lines = RequiredOnly();
    lines.insert(lines.begin(), o.section.begin(), o.section.end());
    try {
      ParseProjectFile("bad.ini", lines, AnalysisSettings{}, '.');
      ADD_FAILURE() << o.message;
    } catch (const RangeError& e) {
      EXPECT_THAT(e.what(), HasSubstr("'bad.ini': " + o.message));
    }
  }
  {
    auto lines = RequiredOnly();
    lines[15] = "1";
    const std::vector<std::string> tile(lines.begin() + 17, lines.begin() + 22);
    lines.insert(lines.begin() + 22, tile.begin(), tile.end());
    try {
      ParseProjectFile("bad.ini", lines, AnalysisSettings{}, '.');
      ADD_FAILURE() << "two tiles in one place";
    } catch (const RangeError& e) {
      EXPECT_THAT(e.what(), HasSubstr("'bad.ini': line 24 (****FPAtiles****): tile 2 "
                                      "('/t/a_xy_0001_0001.spe') at [0][0] stands where tile 1"));
    }
  }
  for (const auto& c : cases) {
    auto lines = RequiredOnly();
    lines[c.line] = c.text;
    try {
      ParseProjectFile("bad.ini", lines, AnalysisSettings{}, '.');
      ADD_FAILURE() << c.text;
    } catch (const RangeError& e) {
      EXPECT_TRUE(c.range) << e.what();
      EXPECT_THAT(e.what(), HasSubstr("'bad.ini': " + c.message));
    } catch (const ConvertError& e) {
      EXPECT_FALSE(c.range) << e.what();
      EXPECT_THAT(e.what(), HasSubstr("'bad.ini': " + c.message));
    }
  }
}

TEST(ProjectFileReader, NumbersIgnoreLeadingBlanksAndTrailingText) {
  auto lines = RequiredOnly();
  lines[5] = "  64 pixels";
  lines[26] = lines[27] = "64";  // the map that a tile of 64 pixels needs
  lines[34] = " 2.50000000000000E-0001 weight";
  ProjectData d = ParseProjectFile("p.ini", lines, AnalysisSettings{}, '.');
  EXPECT_EQ(d.FPAsize, 64);
  EXPECT_FLOAT_EQ(d.ProbWeights[0][0], 0.25f);
}

TEST(ProjectFileReader, PixelSize) {
  struct Case {
    std::string line;
    char sep;
    float value;
  };
  const std::vector<Case> cases = {
      {"FPAresolution=5,5", '.', 5.5f},
      {"5.50", ',', 5.5f},
      {"5,50", ',', 5.5f},
      {"12345.678", '.', 12345.f},
      {"a=b=2.25", '.', 0.f /*unused*/},
  };
  for (const auto& c : cases) {
    if (c.line == "a=b=2.25") {
      EXPECT_THROW(ParsePixelSize(c.line, c.sep, "p"), ConvertError);
      continue;
    }
    EXPECT_FLOAT_EQ(ParsePixelSize(c.line, c.sep, "p"), c.value) << c.line;
  }
}

TEST(ProjectFileApply, LibraryCountDecidesTheCheckFlags) {
  auto lines = RequiredOnly();
  ProjectData d = ParseProjectFile("p.ini", lines, AnalysisSettings{}, '.');
  Workspace ws;
  ws.Library.RefSpectraCount = 3;  // the library grew by two references since the save
  ApplyProjectReferences(ws.Mosaic, ws.Library, ws.Analysis, d, "p.ini");
  // The flags are read for the library's count: the lines after the one flag are not "true".
  EXPECT_EQ(ws.Library.RefSpecChecked, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(ws.Analysis.AnalysedRefCount, 1);
  EXPECT_EQ(ws.Library.RefSpectraCount, 1u);
  ASSERT_EQ(ws.Analysis.ProbFiles.size(), 3u);
  EXPECT_EQ(ws.Analysis.ProbFiles[0], "/t/aProb0.prp");

  ws.Library.RefSpectraCount = 0;  // a library with fewer references than the project analysed
  EXPECT_THROW(ApplyProjectReferences(ws.Mosaic, ws.Library, ws.Analysis, d, "p.ini"), RangeError);
}

TEST(ProjectFileApply, ACheckedReferenceNeedsANamedProbabilityFile) {
  struct Case {
    std::size_t line;
    std::string text;
    std::string message;
  } cases[] = {
      {29, "0", "'p.ini': reference 1 is checked, but RefSpectraCount 0 lists no probability file"},
      {41, "", "'p.ini': the probability file of the checked reference 1 has an empty name"},
  };
  for (const auto& c : cases) {
    auto lines = RequiredOnly();
    lines[c.line] = c.text;
    ProjectData d = ParseProjectFile("p.ini", lines, AnalysisSettings{}, '.');
    Workspace ws;
    ws.Library.RefSpectraCount = 1;
    try {
      ApplyProjectReferences(ws.Mosaic, ws.Library, ws.Analysis, d, "p.ini");
      ADD_FAILURE() << c.message;
    } catch (const Error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// ---- saving with the probability files ----

TEST(ProjectSave, NormalSaveMovesEveryFileToItsProjectName) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "out/sampleA.ini";
  SaveActiveProject(ws, host);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::string moved = dir / ("tiles/sampleAProb" + std::to_string(i) + ".prp");
    EXPECT_EQ(ws.Analysis.ProbFiles[i], moved);
    EXPECT_TRUE(FileExists(moved));
    EXPECT_FALSE(FileExists(dir / ("tiles/Prob" + std::to_string(i) + ".prp")));
    EXPECT_EQ(ReadBytes(moved), std::string(3 * ProbRecordBytes(16), static_cast<char>('a' + i)));
  }
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);
  ASSERT_EQ(host.TimesUsed.size(), 1u);
  EXPECT_THAT(host.TimesUsed[0], HasSubstr("Time used for this process: "));

  // Saving again under the same name keeps every file.
  SaveActiveProject(ws, host);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(FileExists(ws.Analysis.ProbFiles[i]));
  EXPECT_EQ(ProjectCaption(ws.Project.ProjectFileName),
            test::kCaptionStart + " - Active project: sampleA");
}

TEST(ProjectSave, SaveAsNewCopiesOnlyCheckedReferences) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "tiles/sampleA.ini";
  SaveActiveProject(ws, host);
  const auto firstNames = ws.Analysis.ProbFiles;
  // A stale file under the new name of the unchecked reference goes away.
  WriteBytes(dir / "tiles/sampleBProb1.prp", "stale");

  ws.Project.SaveProjectMode = SaveAsNew;
  host.SaveAnswers.push_back(dir / "tiles/sampleB.ini");
  SaveActiveProject(ws, host);
  EXPECT_EQ(ws.Project.ProjectFileName, dir / "tiles/sampleB.ini");
  EXPECT_EQ(host.Dialogs.back().Title, "Save project as");
  EXPECT_EQ(host.Dialogs.back().DefaultExt, ".ini");
  EXPECT_EQ(host.Dialogs.back().Filter, "Project file (*.ini)|*.INI");
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::string copy = dir / ("tiles/sampleBProb" + std::to_string(i) + ".prp");
    EXPECT_EQ(ws.Analysis.ProbFiles[i], copy);  // every reference is named
    EXPECT_TRUE(FileExists(firstNames[i]));     // the first project keeps its files
    if (ws.Library.RefSpecChecked[i])
      EXPECT_EQ(ReadBytes(copy), std::string(2 * ProbRecordBytes(16), static_cast<char>('a' + i)));
    else
      EXPECT_FALSE(FileExists(copy));
  }
  EXPECT_TRUE(FileExists(dir / "tiles/sampleB.ini"));
}

TEST(ProjectSave, CancelledSaveAsNewWritesNothing) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "tiles/sampleA.ini";
  ws.Project.SaveProjectMode = SaveAsNew;
  host.SaveAnswers.push_back(std::nullopt);
  const auto names = ws.Analysis.ProbFiles;
  SaveActiveProject(ws, host);
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveCancelled);
  EXPECT_FALSE(FileExists(ws.Project.ProjectFileName));
  EXPECT_EQ(ws.Analysis.ProbFiles, names);
}

TEST(ProjectSave, WithoutActiveProjectNothingHappens) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.SaveProjectMode = SaveUpdate;
  const auto names = ws.Analysis.ProbFiles;
  SaveActiveProject(ws, host);
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveUpdate);
  EXPECT_EQ(ws.Analysis.ProbFiles, names);
  EXPECT_TRUE(host.TimesUsed.empty());
}

TEST(ProjectSave, UpdateRenamesEntriesButTouchesNoFile) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "tiles/sampleA.ini";
  ws.Project.SaveProjectMode = SaveUpdate;
  SaveActiveProject(ws, host);
  EXPECT_EQ(ws.Analysis.ProbFiles[0], dir / "tiles/sampleAProb0.prp");
  EXPECT_TRUE(FileExists(dir / "tiles/Prob0.prp"));
  EXPECT_FALSE(FileExists(dir / "tiles/sampleAProb0.prp"));
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);
}

TEST(ProjectSave, BatchSaveGoesToTheCurrentEntry) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "other.ini";
  ws.Batch.BatchProjects = {{dir / "b0.ini", "", 0, {}}, {dir / "tiles/b1.ini", "", 0, {}}};
  ws.Batch.BatchIndex = 1;
  SaveActiveProject(ws, host, SaveOrigin::Batch);
  EXPECT_EQ(ws.Project.ProjectFileName, dir / "tiles/b1.ini");
  EXPECT_TRUE(FileExists(dir / "tiles/b1.ini"));
  EXPECT_TRUE(FileExists(dir / "tiles/b1Prob2.prp"));
  EXPECT_FALSE(FileExists(dir / "other.ini"));
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);
}

TEST(ProjectSave, FailedWriteMovesNoFileAndKeepsTheNames) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  const auto names = ws.Analysis.ProbFiles;
  std::filesystem::create_directories(dir /
                                      "blocked/sampleA.ini");  // a folder where the file should go
  ws.Project.ProjectFileName = dir / "blocked/sampleA.ini";
  EXPECT_THROW(SaveActiveProject(ws, host), IoError);
  EXPECT_EQ(ws.Analysis.ProbFiles, names);
  for (const auto& n : names) EXPECT_TRUE(FileExists(n));
}

TEST(ProjectSave, SaveAsNewWithAShortProbabilityFileFailsBeforeWriting) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  WriteBytes(ws.Analysis.ProbFiles[2],
             std::string(ProbRecordBytes(16), 'z'));  // one record for two tiles
  ws.Project.ProjectFileName = dir / "tiles/sampleA.ini";
  ws.Project.SaveProjectMode = SaveAsNew;
  host.SaveAnswers.push_back(dir / "tiles/sampleC.ini");
  try {
    SaveActiveProject(ws, host);
    FAIL();
  } catch (const IoError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Prob2.prp"));
  }
  EXPECT_FALSE(FileExists(dir / "tiles/sampleC.ini"));
}

TEST(SaveOrSaveAs, TheSaveOfTheWeightsUpdateTellsWhetherToGoOn) {
  TempDir dir;
  Workspace ws = MakeWorkspace(dir);
  TestHost host;
  ws.Project.ProjectFileName = dir / "tiles/sampleA.ini";
  host.SaveChoiceAnswers = {std::nullopt, SaveChoice::SaveAsNew, SaveChoice::Update};
  ChooseSaveOrSaveAs(ws.Project, host);  // closed without a choice
  EXPECT_FALSE(SaveProjectForNewWeights(ws, host));
  EXPECT_FALSE(FileExists(ws.Project.ProjectFileName));

  ChooseSaveOrSaveAs(ws.Project, host);
  host.SaveAnswers.push_back(std::nullopt);  // the "SAVE-AS" file dialog cancelled
  EXPECT_FALSE(SaveProjectForNewWeights(ws, host));
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveCancelled);

  ChooseSaveOrSaveAs(ws.Project, host);
  EXPECT_TRUE(SaveProjectForNewWeights(ws, host));
  EXPECT_TRUE(FileExists(dir / "tiles/sampleA.ini"));
  EXPECT_TRUE(FileExists(dir / "tiles/Prob0.prp"));  // an update touches no probability file
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveNormal);
}

TEST(SaveOrSaveAs, ChoiceSetsTheModeAndCancelStops) {
  Workspace ws;
  TestHost host;
  host.SaveChoiceAnswers = {SaveChoice::Update, SaveChoice::SaveAsNew, std::nullopt};
  ChooseSaveOrSaveAs(ws.Project, host);
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveUpdate);
  ChooseSaveOrSaveAs(ws.Project, host);
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveAsNew);
  ChooseSaveOrSaveAs(ws.Project, host);
  EXPECT_EQ(ws.Project.SaveProjectMode, SaveCancelled);
}

}  // namespace
}  // namespace pelora
