// SPDX-License-Identifier: GPL-3.0-or-later
// The truth file of known particles: what is written reads back the same, and each kind of bad
// row is refused with the file and line named.
#include "particles/TruthFile.h"

#include <gtest/gtest.h>

#include "core/Errors.h"
#include "support/TempDir.h"

namespace pelora {
namespace {

TEST(TruthFile, WrittenParticlesReadBack) {
  test::TempDir dir;
  const std::vector<TruthParticle> known{{"1", "pe", {{3, 4}, {4, 4}}},
                                         {"fibre-2", "Polyethylene terephthalate", {{0, 0}}}};
  WriteTruthFile(dir / "k.csv", known);
  const std::vector<TruthParticle> back = ReadTruthFile(dir / "k.csv");
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(back[k].Id, known[k].Id);
    EXPECT_EQ(back[k].Polymer, known[k].Polymer);
    EXPECT_EQ(back[k].Pixels, known[k].Pixels);
  }
}

TEST(TruthFile, BadRowsNameTheFileAndLine) {
  test::TempDir dir;
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{
           {"id,polymer\n1,pe,1:1\n", "is no truth file"},
           {"particle_id,polymer,pixels\n1,pe\n", "line 2: expected 3 cells"},
           {"particle_id,polymer,pixels\n1,pe,1:1,2:2\n", "line 2: expected 3 cells"},
           {"particle_id,polymer,pixels\n1,pe,1:1\n\n1,pp,5:5\n", "line 4: particle id '1'"},
           {"particle_id,polymer,pixels\n1,pe,1:1\n2,pp,1:1\n", "line 3: pixel 1:1 belongs"},
           {"particle_id,polymer,pixels\n1,pe,1-1\n", "pixel '1-1' is not x:y"},
           {"particle_id,polymer,pixels\n1,,1:1\n", "the polymer is empty"},
           {"particle_id,polymer,pixels\n1,pe, \n", "has no pixels"}}) {
    test::WriteBytes(dir / "bad.csv", c.text);
    try {
      ReadTruthFile(dir / "bad.csv");
      ADD_FAILURE() << c.text;
    } catch (const ConvertError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.csv"), std::string::npos) << what;
      EXPECT_NE(what.find(c.shown), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace pelora
