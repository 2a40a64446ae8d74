// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "library/RefSpecEditing.h"
#include "library/RefSpecLoader.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

const std::string kRealLibrary = std::string(PELORA_REAL_DATA) + "/library/mpx_atr_polymers.txt";

bool Load(Workspace& ws, const std::string& path) {
  TestHost host;
  host.ReferenceModesAnswers.push_back(ReferenceModesChoice{"A", "A"});
  return LoadRefSpectra(ws.User.Settings, ws.Library, ws.Analysis, host, path);
}

// Edited parameters and an added reference on a grid of its own survive a write and a load.
TEST(RefSpecWriter, TheEditedLibraryReadsBackAsItWasWritten) {
  test::TempDir dir;
  Workspace ws;
  ASSERT_TRUE(Load(ws, kRealLibrary));
  auto grid = BuildRefSpecParameterGrid(ws.User.Format, ws.Library);
  grid.Columns[3] = {"PP edited", "0.85", "0.55", "0.35", "Natural", "0.97"};
  ApplyRefSpecParameterGrid(ws.User.Format, ws.Library, grid);
  RefSpecType extra = ws.Library.RefSpec[0];
  extra.Heading = "Map spectrum";
  extra.Group.clear();
  extra.WaveNoR = {1000.25f, 1500.5f, 5000.f};
  extra.wR = {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}};
  ws.Library.RefSpec.push_back(extra);
  ws.Library.RefSpectraCount = 7;
  const std::string out = dir / "edited.txt";
  WriteRefSpecFile(ws.Library, out);

  Workspace back;
  ASSERT_TRUE(Load(back, out));
  ASSERT_EQ(back.Library.RefSpectraCount, 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const auto &a = ws.Library.RefSpec[k], &b = back.Library.RefSpec[k];
    EXPECT_EQ(b.Heading, a.Heading);
    EXPECT_EQ(b.Group, a.Group);
    EXPECT_EQ(b.t, a.t);
    EXPECT_EQ(b.MP, a.MP);
    EXPECT_FLOAT_EQ(b.Density, a.Density);
    EXPECT_EQ(b.c, a.c);
    EXPECT_EQ(b.r, a.r);
    EXPECT_EQ(b.WaveNoR, a.WaveNoR) << a.Heading;
    ASSERT_EQ(b.wR.size(), a.wR.size());
    for (std::size_t p = 0; p < a.wR.size(); p += 97) EXPECT_FLOAT_EQ(b.wR[p][0], a.wR[p][0]);
  }
  EXPECT_EQ(back.Library.RefSpec[2].Heading, "PP edited");
  EXPECT_FLOAT_EQ(back.Library.RefSpec[2].Density, 0.97f);
  EXPECT_FALSE(back.Library.RefSpec[2].MP);
}

TEST(RefSpecWriter, RefusesWhatCouldNotBeReadBack) {
  test::TempDir dir;
  Workspace ws;
  EXPECT_THROW(RefSpecFileText(ws.Library), RangeError);
  ASSERT_TRUE(Load(ws, kRealLibrary));
  const std::string out = dir / "kept.txt";
  WriteFileAtomic(out, std::string("old"));
  for (const char* name :
       {"PE\tblue", "PE\nblue", "", " ", "PE 1.ProbThreshold", "particle category"}) {
    ws.Library.RefSpec[0].Heading = name;
    EXPECT_THROW(WriteRefSpecFile(ws.Library, out), ConvertError) << name;
  }
  EXPECT_EQ(test::ReadBytes(out), "old");
}

// What no name check sees is caught by reading the written file back before it replaces
// the old one: a value the loader refuses, and one that it would read otherwise.
TEST(RefSpecWriter, AFileThatReadsBackOtherwiseReplacesNothing) {
  test::TempDir dir;
  const std::string out = dir / "kept.txt";
  WriteFileAtomic(out, std::string("old"));
  struct Case {
    const char* what;
    std::function<void(RefSpecType&)> spoil;
    const char* err;
  } cases[] = {
      {"threshold", [](RefSpecType& r) { r.t[1] = std::numeric_limits<float>::infinity(); },
       "the loader would refuse it"},
      {"value", [](RefSpecType& r) { r.wR[3][0] = std::numeric_limits<float>::quiet_NaN(); },
       "the loader would refuse it"},
      {"group", [](RefSpecType& r) { r.Group = "PE"; }, "in group 'pe'"},
      {"name", [](RefSpecType& r) { r.Heading = std::string(80, 'n'); }, "named"},
  };
  for (const Case& c : cases) {
    Workspace ws;
    ASSERT_TRUE(Load(ws, kRealLibrary));
    c.spoil(ws.Library.RefSpec[1]);
    try {
      WriteRefSpecFile(ws.Library, out);
      ADD_FAILURE() << c.what << " written";
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(c.err), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("kept.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::ReadBytes(out), "old") << c.what;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace pelora
