// SPDX-License-Identifier: GPL-3.0-or-later
// Validation against known particles on hand-made particles: one missed, one extra and one of
// the wrong polymer give exactly those lists and figures; the overlap rule's edge; the sweep
// keeps fewer particles as the threshold rises.
#include "reports/Validation.h"

#include <gtest/gtest.h>

#include "reports/ValidationReport.h"

namespace pelora {
namespace {

// A w × h block of pixels from (x0, y0).
std::vector<std::pair<int, int>> Block(int x0, int y0, int w, int h) {
  std::vector<std::pair<int, int>> px;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) px.emplace_back(x, y);
  return px;
}

class HandMadeValidation : public ::testing::Test {
 public:
  ReferenceLibrary library;
  std::vector<TruthParticle> known;
  std::vector<FoundParticle> found;
  void SetUp() override {
    library.RefSpec.resize(2);
    library.RefSpec[0].Heading = "LDPE";
    library.RefSpec[0].Group = "pe";
    library.RefSpec[0].t = {0.6f, 0.5f, 0.5f};
    library.RefSpec[1].Heading = "PP";
    library.RefSpec[1].Group = "pp";
    known = {{"k1", "pe", Block(0, 0, 3, 3)},
             {"k2", "Polyethylene", Block(10, 0, 2, 2)},  // full name against group "pe"
             {"k3", "pp", Block(20, 0, 4, 1)},            // found as pe: wrong polymer
             {"k4", "pp", Block(30, 0, 2, 2)}};           // missed
    auto foundAs = [&](const std::string& id, std::size_t ref, double score,
                       std::vector<std::pair<int, int>> px) {
      found.push_back({id, ref, library.RefSpec[ref].Heading, library.RefSpec[ref].Group, score,
                       std::move(px)});
    };
    foundAs("MP_1", 0, 0.9, Block(0, 0, 3, 3));
    foundAs("MP_2", 0, 0.7, Block(10, 0, 2, 2));
    foundAs("MP_3", 0, 0.8, Block(20, 0, 4, 1));
    foundAs("MP_4", 1, 0.75, Block(40, 0, 2, 2));  // extra
    foundAs("MP_5", 1, 0.95, Block(30, 0, 1, 1));  // on k4, but IoU 1/4: no match
  }
};

TEST_F(HandMadeValidation, MissedExtraAndWrongPolymerAreListedAndCounted) {
  ValidationOptions o;
  o.PixelSideUm = 10;
  o.SizeEdges = {25};
  const ValidationResult v = ValidateParticles(known, found, library, o);
  ASSERT_EQ(v.Missed.size(), 1u);
  EXPECT_EQ(v.Known[v.Missed[0]].Id, "k4");
  ASSERT_EQ(v.Extra.size(), 2u);
  EXPECT_EQ(v.Found[v.Extra[0]].Id, "MP_4");
  EXPECT_EQ(v.Found[v.Extra[1]].Id, "MP_5");
  ASSERT_EQ(v.WrongPolymer.size(), 1u);
  EXPECT_EQ(v.Known[v.Matches[v.WrongPolymer[0]].Known].Id, "k3");

  EXPECT_EQ(v.Overall.Found, 5);
  EXPECT_EQ(v.Overall.FoundRight, 2);
  EXPECT_EQ(v.Overall.Known, 4);
  EXPECT_DOUBLE_EQ(v.Overall.Precision(), 0.4);
  EXPECT_DOUBLE_EQ(v.Overall.Recall(), 0.5);
  EXPECT_DOUBLE_EQ(v.Overall.F1(), 2 * 0.4 * 0.5 / 0.9);
  // A find right counts under its known polymer as written (k2's full name), one wrong under its
  // reference's group: pe holds MP_1 (right) and MP_3 (wrongly pe).
  EXPECT_EQ(v.ByPolymer.at("pe").Found, 2);
  EXPECT_EQ(v.ByPolymer.at("pe").FoundRight, 1);
  EXPECT_EQ(v.ByPolymer.at("polyethylene").Known, 1);
  EXPECT_EQ(v.ByPolymer.at("polyethylene").KnownRight, 1);
  EXPECT_EQ(v.ByPolymer.at("pp").Known, 2);
  EXPECT_EQ(v.ByPolymer.at("pp").KnownRight, 0);
  EXPECT_EQ(v.ByPolymer.at("pp").Found, 2);
  EXPECT_EQ(v.Confusion.at("pp").at("pe"), 1);
  EXPECT_EQ(v.Confusion.at("pp").at(kConfusionMissed), 1);
  EXPECT_EQ(v.Confusion.at(kConfusionExtra).at("pp"), 2);
  // Size classes by maximum Feret at 10 µm a pixel: k1 (3 × 3: 42 µm) is above 25 µm, k2 and its
  // find (2 × 2: 28 µm) too; MP_5 (one pixel: 14 µm) below.
  EXPECT_EQ(v.BySizeClass.at("below").Found, 1);
  EXPECT_EQ(v.BySizeClass.at("above").KnownRight, 2);

  const auto j = ValidationJson(v, {"p.ini", "k.csv", "", "1.0"});
  EXPECT_EQ(j["missed"][0]["id"], "k4");
  EXPECT_EQ(j["wrong_polymer"][0]["found_id"], "MP_3");
  EXPECT_DOUBLE_EQ(j["overall"]["precision"].get<double>(), 0.4);
  const std::string page = ValidationHtmlPage(v, {"p.ini", "k.csv", "", "1.0"});
  EXPECT_NE(page.find("<h2>Missed (1)</h2>"), std::string::npos);
  EXPECT_NE(page.find("<td>k4</td>"), std::string::npos);
}

TEST(Validation, AnOverlapOfHalfTheUnionMatchesAndLessDoesNot) {
  ReferenceLibrary library;
  library.RefSpec.resize(1);
  library.RefSpec[0].Group = "ps";
  // Known 2 × 1; found 1 × 1 inside it: IoU 1/2. Found 3 × 1 over another 2 × 1: 2/3. A 1 × 1
  // in a 3 × 1: 1/3.
  const std::vector<TruthParticle> known{{"a", "ps", Block(0, 0, 2, 1)},
                                         {"b", "ps", Block(10, 0, 2, 1)},
                                         {"c", "ps", Block(20, 0, 3, 1)}};
  const std::vector<FoundParticle> found{{"f1", 0, "", "ps", 1, Block(0, 0, 1, 1)},
                                         {"f2", 0, "", "ps", 1, Block(10, 0, 3, 1)},
                                         {"f3", 0, "", "ps", 1, Block(21, 0, 1, 1)}};
  const ValidationResult v = ValidateParticles(known, found, library, {});
  ASSERT_EQ(v.Matches.size(), 2u);
  EXPECT_DOUBLE_EQ(v.Matches[0].IoU, 0.5);
  EXPECT_NEAR(v.Matches[1].IoU, 2.0 / 3, 1e-12);
  ASSERT_EQ(v.Missed.size(), 1u);
  EXPECT_EQ(known[v.Missed[0]].Id, "c");
}

TEST_F(HandMadeValidation, TheSweepKeepsFewerParticlesAsTheThresholdRises) {
  ValidationOptions o;
  o.Sweep = true;
  o.SweepStep = 0.05;
  o.Target = 0.6;
  const ValidationResult v = ValidateParticles(known, found, library, o);
  ASSERT_EQ(v.Sweep.size(), 2u);
  const ReferenceSweep& pe = v.Sweep[0];
  EXPECT_EQ(pe.Heading, "LDPE");
  EXPECT_FLOAT_EQ(static_cast<float>(pe.FirstThreshold), 0.6f);
  ASSERT_EQ(pe.Steps.size(), 21u);
  for (std::size_t k = 1; k < pe.Steps.size(); ++k) {
    EXPECT_LE(pe.Steps[k].At.Found, pe.Steps[k - 1].At.Found);
    EXPECT_LE(pe.Steps[k].At.Recall(), pe.Steps[k - 1].At.Recall());
  }
  // pe's finds: 0.9 right, 0.7 right, 0.8 wrong. From 0.75 the 0.7 one is gone: 1 of 2; from
  // 0.85 only the 0.9: 1 of 1. Below 0.75 it is 2 of 3, above the target of 0.6.
  EXPECT_EQ(pe.Steps[0].At.Found, 3);
  EXPECT_EQ(pe.Steps[0].At.Known, 2);  // k1 and k2
  EXPECT_DOUBLE_EQ(pe.LowestThresholdForTarget, 0);
  EXPECT_EQ(pe.Steps[17].At.Found, 1);  // 0.85
  EXPECT_DOUBLE_EQ(pe.Steps[17].At.Precision(), 1);
  // pp's finds are all wrong: no threshold reaches any precision above 0.
  EXPECT_LT(v.Sweep[1].LowestThresholdForTarget, 0);
}

}  // namespace
}  // namespace pelora
