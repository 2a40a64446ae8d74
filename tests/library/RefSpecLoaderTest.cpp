// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>

#include "core/Errors.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

const std::string kRealLibrary = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";

// Records what the modes window was shown with.
class ModesHost : public TestHost {
 public:
  std::vector<ReferenceModesChoice> Shown;
  std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial) override {
    Shown.push_back(initial);
    return TestHost::DoChooseReferenceModes(initial);
  }
};

TEST(RefSpecLoader, LoadsTheRealLibrary) {
  Workspace ws;
  ModesHost host;
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, kRealLibrary));
  ASSERT_EQ(host.Shown.size(), 1u);
  EXPECT_EQ(host.Shown[0].RawMode, "A");  // from the file's "SpectroscopyMode=A"
  EXPECT_EQ(host.Shown[0].ConvMode, "A");
  EXPECT_EQ(ws.Library.RefSpecFile, kRealLibrary);
  EXPECT_EQ(ws.Library.SpecRefRawMode, "A");
  EXPECT_EQ(ws.Library.SpecRefConvMode, "A");
  EXPECT_TRUE(ws.Library.RefSpecLoaded);
  ASSERT_EQ(ws.Library.RefSpectraCount, 6u);
  const char* names[] = {"LDPE", "HDPE", "PP", "PS", "PET", "PLA"};
  const char* groups[] = {"pe", "pe", "pp", "ps", "pet", "pla"};
  const std::uint16_t GroupIndex[] = {0, 0, 1, 2, 3, 4};
  for (int i = 0; i < 6; ++i) {
    const auto& r = ws.Library.RefSpec[i];
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(r.Heading, names[i]);
    EXPECT_EQ(r.Group, groups[i]);
    EXPECT_EQ(r.GroupIndex, GroupIndex[i]);
    EXPECT_EQ(r.WaveNoCount, 3451);
    EXPECT_FLOAT_EQ(r.wLow, 550.f);
    EXPECT_FLOAT_EQ(r.wHigh, 4000.f);
    EXPECT_FLOAT_EQ(r.WaveNoR[1] - r.WaveNoR[0], 1.f);
    EXPECT_TRUE(r.ra[0] && r.ra[1]);
    EXPECT_FLOAT_EQ(r.r[0][0], 3100.f);
    EXPECT_FLOAT_EQ(r.r[1][1], 650.f);
    EXPECT_EQ(r.t, (std::array<float, 3>{0.7f, 0.5f, 0.3f}));
    EXPECT_TRUE(r.MP);
    for (const auto& p : r.wR) {
      ASSERT_TRUE(std::isfinite(p[1]) && std::isfinite(p[2]));
      ASSERT_GE(p[0], 0.f);
    }
  }
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[0].wR[0][0], 0.000266f);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[5].wR[3450][0], 0.000871f);
  EXPECT_FLOAT_EQ(ws.Library.RefSpec[4].Density, 1.38f);
  EXPECT_EQ(ws.Library.RefSpec[3].c, (std::array<std::uint8_t, 3>{250, 200, 20}));
  EXPECT_FLOAT_EQ(ws.Library.ThicknessFractionOfMinorAxis, 0.6f);  // the file has no thickness line
  ASSERT_EQ(ws.Library.RefSpecGroup.size(), 5u);
  EXPECT_EQ(ws.Library.RefSpecGroup[0].RefIndex, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(ws.Library.RefSpecGroup[0].c, (std::array<std::uint8_t, 3>{230, 60, 60}));
  EXPECT_EQ(ws.Library.RefSpecGroup[4].Group, "pla");
  EXPECT_EQ(ws.Library.RefSpecColumnNames.size(), 7u);
}

TEST(RefSpecLoader, ConvertsToTheChosenMode) {
  Workspace ws;
  TestHost host;
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "%T"});
  ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, kRealLibrary));
  EXPECT_EQ(ws.Library.SpecRefConvMode, "%T");
  EXPECT_NEAR(ws.Library.RefSpec[0].wR[0][0], 100.0 * std::pow(10.0, -0.000266), 1e-4);
}

TEST(RefSpecLoader, LoadResetsEarlierResultsAndKeepsThemOnFailure) {
  test::TempDir dir;
  std::string good = dir / "good.txt", bad = dir / "bad.txt";
  test::WriteBytes(good, "Wavenumber\tA\tB\r\n1\t1\t2\r\n2\t1\t2\r\n");
  test::WriteBytes(bad, "SpectroscopyMode=T\t\r\nWavenumber\tA\r\n1\t1\r\n2\tx\r\n");
  Workspace ws;
  TestHost host;
  ws.Library.RefSpecChecked = {true, true, true};
  ws.Analysis.ProbMapLoaded = true;
  ws.Analysis.AnalysedRefCount = 3;
  ws.Analysis.ProbMap.Resize(2, 2);
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, good));
  EXPECT_TRUE(ws.Library.RefSpecChecked.empty());
  EXPECT_FALSE(ws.Analysis.ProbMapLoaded);
  EXPECT_EQ(ws.Analysis.AnalysedRefCount, 0);
  EXPECT_TRUE(ws.Analysis.ProbMap.Empty());
  EXPECT_EQ(ws.Library.RefSpectraCount, 2u);

  // A bad file changes nothing: the library, its file and its modes stay.
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"T", "A"});
  try {
    LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, bad);
    ADD_FAILURE() << "no error";
  } catch (const ConvertError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("line 4"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("bad.txt"));
  }
  EXPECT_EQ(ws.Library.RefSpecFile, good);
  EXPECT_EQ(ws.Library.RefSpectraCount, 2u);
  EXPECT_EQ(ws.Library.RefSpec[1].Heading, "B");
  EXPECT_EQ(ws.Library.SpecRefRawMode, "A");

  // Nor does a folder given for the file.
  const std::string folder = dir / "folder.txt";
  std::filesystem::create_directories(folder);
  try {
    LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, folder);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + folder + "': is a directory, not a file");
  }
  EXPECT_EQ(ws.Library.RefSpecFile, good);

  // A cancelled modes window changes nothing either.
  host.ReferenceModesAnswers.push_back(std::nullopt);
  EXPECT_FALSE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, bad));
  EXPECT_EQ(ws.Library.RefSpecFile, good);
}

TEST(RefSpecLoader, ModesWindowByCaller) {
  test::TempDir dir;
  std::string noMode = dir / "nomode.txt";
  test::WriteBytes(noMode, "Wavenumber\tA\r\n1\t50\r\n");
  for (auto origin : {RefSpecLoadOrigin::MainWindow, RefSpecLoadOrigin::SingleSpectrumCsv,
                      RefSpecLoadOrigin::SingleSpectrumDx, RefSpecLoadOrigin::Batch})
    EXPECT_TRUE(ShowsReferenceModesDialog(origin));
  {
    // Without a mode line the window shows the previous raw choice.
    Workspace ws;
    ws.Library.SpecRefRawMode = "T";
    ModesHost host;
    host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"%T", "A"});
    ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, noMode));
    EXPECT_EQ(host.Shown.at(0).RawMode, "T");
    EXPECT_NEAR(ws.Library.RefSpec[0].wR[0][0], 2 - std::log10(50.0), 1e-6);
  }
  {
    // A project load asks nothing; the file's mode line says what its values are, whatever
    // the project recorded, and the load says that it differed.
    Workspace ws;
    ws.Library.SpecRefRawMode = "%T";
    ws.Library.SpecRefConvMode = "A";
    TestHost host;  // no scripted answer: a question would throw
    ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, kRealLibrary,
                               RefSpecLoadOrigin::ProjectLoad));
    EXPECT_EQ(ws.Library.SpecRefRawMode, "A");
    EXPECT_NEAR(ws.Library.RefSpec[0].wR[0][0], 0.000266, 1e-6);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("\"%T\""), std::string::npos) << host.Messages[0];
    // A file without a mode line is read with the modes the project's analysis used.
    TestHost quiet;
    ws.Library.SpecRefRawMode = "%T";
    ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, quiet, noMode,
                               RefSpecLoadOrigin::ProjectLoad));
    EXPECT_EQ(ws.Library.SpecRefRawMode, "%T");
    EXPECT_NEAR(ws.Library.RefSpec[0].wR[0][0], 2 - std::log10(50.0), 1e-6);
    EXPECT_TRUE(quiet.Messages.empty());
  }
  {
    // The .jcm entry takes the file's mode and keeps its converted mode.
    Workspace ws;
    ws.Library.SpecRefConvMode = "T";
    TestHost host;
    ASSERT_TRUE(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, kRealLibrary,
                               RefSpecLoadOrigin::SingleSpectrumJcm));
    EXPECT_EQ(ws.Library.SpecRefRawMode, "A");
    EXPECT_NEAR(ws.Library.RefSpec[0].wR[0][0], std::pow(10.0, -0.000266), 1e-6);
  }
  {
    Workspace ws;
    TestHost host;
    host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"R", "A"});
    EXPECT_THROW(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, noMode),
                 ConvertError);
    EXPECT_FALSE(ws.Library.RefSpecLoaded);
  }
}

TEST(RefSpecLoader, MainWindowCommand) {
  test::TempDir dir;
  Workspace ws;
  TestHost host;
  EXPECT_THROW(LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, dir / "missing.txt"),
               IoError);

  host.OpenAnswers.push_back({});  // cancelled
  EXPECT_FALSE(ChooseAndLoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host));
  host.OpenAnswers.push_back({dir / "missing.txt"});
  EXPECT_FALSE(ChooseAndLoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host));
  EXPECT_FALSE(ws.Library.RefSpecLoaded);
  EXPECT_TRUE(host.States.empty());

  host.OpenAnswers.push_back({kRealLibrary});
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  EXPECT_TRUE(ChooseAndLoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host));
  EXPECT_EQ(host.Dialogs.back().Filter, "Reference spectra file (*.txt)|*.TXT|Any file (*.*)|*.*");
  EXPECT_EQ(host.States, (std::vector<std::string>{"Loading reference spectra", "Finished"}));
  EXPECT_FALSE(host.Busy);
  EXPECT_EQ(ws.Library.RefSpectraCount, 6u);
}

}  // namespace
}  // namespace pelora
