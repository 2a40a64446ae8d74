// SPDX-License-Identifier: GPL-3.0-or-later
// The figures that say how far a report can be trusted: exact Poisson intervals, detection
// limits from blanks, recovery from spiked samples, and the margin of an identification.
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "reports/CountIntervals.h"
#include "reports/DetectionLimits.h"
#include "reports/ParticleConfidence.h"
#include "reports/PoissonInterval.h"
#include "reports/QualitySections.h"
#include "reports/Recovery.h"
#include "reports/ReportQuality.h"
#include "reports/SampleSummary.h"

namespace pelora {
namespace {

ReportParticle Particle(const std::string& polymer, const std::string& sizeClass, bool fibre) {
  ReportParticle p;
  p.Polymer = polymer;
  p.SizeClass = sizeClass;
  p.Fibre = fibre;
  return p;
}

TEST(PoissonInterval, MatchesTheTabulatedExactLimits) {
  struct Case {
    double n, low, high;
  };
  // Two-sided 95 % (Garwood), as the tables of exact Poisson limits give them.
  for (const Case& c : std::vector<Case>{{0, 0, 3.689},
                                         {1, 0.0253, 5.572},
                                         {5, 1.623, 11.668},
                                         {10, 4.795, 18.39},
                                         {100, 81.36, 121.63}}) {
    SCOPED_TRACE(c.n);
    const CountInterval i = PoissonInterval(c.n, 0.95);
    EXPECT_NEAR(i.Low, c.low, 1e-3 * std::max(1.0, c.low));
    EXPECT_NEAR(i.High, c.high, 1e-3 * c.high);
  }
  // One-sided 95 % upper limits.
  const double upper[] = {2.996, 4.744, 6.296, 7.754, 9.154};
  for (int n = 0; n < 5; ++n) EXPECT_NEAR(PoissonUpperLimit(n, 0.95), upper[n], 1e-3) << n;
  EXPECT_THROW(PoissonInterval(-1), RangeError);
  EXPECT_THROW(PoissonInterval(3, 1.0), RangeError);
}

TEST(CountIntervals, ScaleToTheFilterAndTheLitreAndTakeTheBlankOff) {
  SampleQuantities sample;
  sample.Fraction = 0.25;
  sample.VolumeL = 2;
  // 10 PE fragments; no blank: ×4 on the filter, ×2 per litre.
  std::vector<ReportParticle> ps(10, Particle("PE", "10-20", false));
  std::vector<SummaryRow> rows = SummarizeSample(ps, sample, std::nullopt, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].CountLow, 4.795, 1e-3);
  EXPECT_NEAR(rows[0].CountHigh, 18.39, 1e-2);
  EXPECT_NEAR(*rows[0].CountFilterLow, 4 * rows[0].CountLow, 1e-12);
  EXPECT_NEAR(*rows[0].CountFilterHigh, 4 * rows[0].CountHigh, 1e-12);
  EXPECT_NEAR(*rows[0].ConcentrationLow, 2 * rows[0].CountLow, 1e-12);
  EXPECT_NEAR(*rows[0].ConcentrationHigh, 2 * rows[0].CountHigh, 1e-12);
  EXPECT_LT(*rows[0].CountFilterLow, *rows[0].CountFilter);
  EXPECT_GT(*rows[0].CountFilterHigh, *rows[0].CountFilter);

  // A blank of 2 on half a filter takes 4 off both limits, never below 0.
  BlankSample blank;
  blank.Quantities.Fraction = 0.5;
  blank.Particles = {Particle("PE", "10-20", false), Particle("PE", "10-20", false)};
  rows = SummarizeSample(ps, sample, blank, {});
  EXPECT_NEAR(*rows[0].CountFilterLow, 4 * 4.795 - 4, 1e-2);
  EXPECT_NEAR(*rows[0].CountFilterHigh, 4 * 18.39 - 4, 5e-2);
  rows = SummarizeSample({Particle("PE", "10-20", false)}, sample, blank, {});
  EXPECT_EQ(*rows[0].CountFilterLow, 0);
  EXPECT_NEAR(*rows[0].CountFilterHigh, 4 * 5.572 - 4, 1e-2);
  // Without the blank's fraction no filter count and so no interval on it.
  blank.Quantities.Fraction.reset();
  rows = SummarizeSample(ps, sample, blank, {});
  EXPECT_FALSE(rows[0].CountFilterLow);
  EXPECT_FALSE(rows[0].ConcentrationHigh);
  EXPECT_GT(rows[0].CountHigh, 0);
}

TEST(DetectionLimits, FollowTheNamedRuleForTheNumberOfBlanks) {
  struct Case {
    std::vector<double> counts;
    double lod, loq;
    const char* method;
  };
  const double ratio = 10 / 3.29;
  const std::vector<Case> cases = {
      // mean 4, sd 2
      {{2, 4, 6}, 4 + 3.29 * 2, 4 + 10 * 2, "mean + 3.29 sd of 3 blanks"},
      // mean 1.5, sd 1.2910
      {{0, 1, 2, 3}, 1.5 + 3.29 * 1.2909944, 1.5 + 10 * 1.2909944, "mean + 3.29 sd of 4 blanks"},
      // Fewer than three: the one-sided upper Poisson limit of the sum, per blank.
      {{1}, 4.744, 4.744 * ratio, "95 % upper Poisson limit of 1 blank"},
      {{1, 3}, 9.154 / 2, 9.154 / 2 * ratio, "95 % upper Poisson limit of 2 blanks"},
      // Blanks that agree give sd 0: the Poisson rule, not a limit of 0.
      {{0, 0, 0}, 2.996 / 3, 2.996 / 3 * ratio, "95 % upper Poisson limit of 3 blanks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const DetectionLimit d = DetectionLimitOf(c.counts);
    EXPECT_NEAR(d.Lod, c.lod, 2e-3);
    EXPECT_NEAR(d.Loq, c.loq, 5e-3);
    EXPECT_EQ(d.Method, c.method);
  }
  EXPECT_THROW(DetectionLimitOf({}), RangeError);
}

TEST(DetectionLimits, ScaleEachBlankToTheSampleAndMarkCountsBelow) {
  SampleQuantities sample;
  sample.Fraction = 0.5;
  std::vector<BlankSample> blanks(3);
  // PE fragments 10-20: 1, 2 and 3 in blanks of a quarter filter → 2, 4, 6 in the sample's half.
  for (int b = 0; b < 3; ++b) {
    blanks[b].Quantities.Fraction = 0.25;
    for (int k = 0; k <= b; ++k) blanks[b].Particles.push_back(Particle("PE", "10-20", false));
  }
  std::vector<ReportParticle> ps(12, Particle("PE", "10-20", false));
  ps.push_back(Particle("PP", "20-50", true));
  std::vector<SummaryRow> rows = SummarizeSample(ps, sample, std::nullopt, {});
  AddDetectionLimits(rows, sample, blanks);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(*rows[0].Lod, 4 + 3.29 * 2, 1e-9);  // PE: 12 is above 10.58
  EXPECT_FALSE(rows[0].BelowLod);
  // PP fibres: no blank holds one; 1 lies below the Poisson limit of 0 in three blanks,
  // each of which stands for half the sample's area (2.996 / 3 × 2).
  EXPECT_EQ(rows[1].LodMethod, "95 % upper Poisson limit of 3 blanks");
  EXPECT_NEAR(*rows[1].Lod, 2.996 / 3 * 2, 1e-3);
  EXPECT_TRUE(rows[1].BelowLod);
  // Below the limit the count is still there, and the page says "< LOD" beside it.
  EXPECT_EQ(rows[1].Count, 1);
  const std::string page = QualitySectionsHtml(rows, {});
  EXPECT_NE(page.find("1 (&lt; LOD)"), std::string::npos) << page;
  EXPECT_EQ(page.find("12 (&lt; LOD)"), std::string::npos);
}

TEST(Recovery, CorrectsByFoundOverAddedAndKeepsTheUncorrected) {
  const RecoveryTable t = ParseRecovery(
      R"({"spikes": [{"polymer": "PE", "size_class": "20-50", "added": 50, "found": 40},
                     {"polymer": "PE", "size_class": "20-50", "added": 50, "found": 30},
                     {"polymer": "PE", "added": 20, "found": 10},
                     {"polymer": "PP", "added": 10, "found": 0}]})",
      "r.json");
  EXPECT_DOUBLE_EQ(*RecoveryOf(t, "PE", "20-50"), 0.7);  // summed: 70 of 100
  EXPECT_DOUBLE_EQ(*RecoveryOf(t, "PE", "10-20"), 0.5);  // the polymer's own entry
  EXPECT_FALSE(RecoveryOf(t, "PS", "10-20"));
  SampleQuantities sample;
  sample.Fraction = 0.5;
  sample.VolumeL = 1;
  std::vector<SummaryRow> rows =
      SummarizeSample({Particle("PE", "20-50", false), Particle("PE", "10-20", false),
                       Particle("PP", "10-20", false), Particle("PS", "10-20", false)},
                      sample, std::nullopt, {});
  AddRecovery(rows, t);
  ASSERT_EQ(rows.size(), 4u);  // PE 10-20, PE 20-50, PP, PS
  EXPECT_DOUBLE_EQ(*rows[0].CountFilterCorrected, 2 / 0.5);
  EXPECT_DOUBLE_EQ(*rows[1].CountFilterCorrected, 2 / 0.7);
  EXPECT_DOUBLE_EQ(*rows[1].ConcentrationCorrected, 2 / 0.7);
  EXPECT_DOUBLE_EQ(*rows[1].CountFilter, 2);  // kept as it was
  EXPECT_DOUBLE_EQ(*rows[2].Recovery, 0);     // found none: nothing to correct by
  EXPECT_FALSE(rows[2].CountFilterCorrected);
  EXPECT_FALSE(rows[3].Recovery);

  struct Bad {
    const char* text;
    const char* why;
  };
  for (const Bad& b :
       std::vector<Bad>{{"[1]", "an object with a list"},
                        {"{\"spikes\": [{\"added\": 1, \"found\": 1}]}", "polymer"},
                        {"{\"spikes\": [{\"polymer\": \"PE\", \"found\": 1}]}", "\"added\""},
                        {"{\"spikes\": [{\"polymer\": \"PE\", \"added\": 0, "
                         "\"found\": 0}]}",
                         "were added"},
                        {"{\"spikes\": [{\"polymer\": \"PE\", \"added\": 1, "
                         "\"found\": -1}]}",
                         "below 0"},
                        {"not json", "is not JSON"}}) {
    SCOPED_TRACE(b.text);
    try {
      ParseRecovery(b.text, "r.json");
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("r.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.why), std::string::npos) << e.what();
    }
  }
}

TEST(ParticleConfidence, TheSecondIsTheBestOfAnotherGroup) {
  ReferenceLibrary lib;
  auto ref = [&](const char* heading, std::uint16_t group, float t0) {
    RefSpecType r;
    r.Heading = heading;
    r.GroupIndex = group;
    r.t[0] = t0;
    lib.RefSpec.push_back(r);
  };
  ref("PE a", 0, 0.6f);
  ref("PE b", 0, 0.6f);
  ref("PP", 1, 0.5f);
  ref("PS", 2, 0.5f);
  MFshortType e;
  // PE a best, PE b next (the same material: passed over), then PP.
  e.P = {0.9f, 0.85f, 0.7f, 0.6f};
  e.RefIndex = {0, 1, 2, 3};
  std::optional<ParticleConfidence> c = ConfidenceOfEntry(lib, e);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->BestReference, "PE a");
  EXPECT_EQ(c->SecondReference, "PP");
  EXPECT_NEAR(*c->SecondScore, 0.7, 1e-6);
  EXPECT_NEAR(c->Margin, 0.2, 1e-6);
  EXPECT_NEAR(c->AboveThreshold, 0.3, 1e-6);
  // Only its own material admitted: no second, the margin is the whole score.
  e.P = {0.8f, 0.79f};
  e.RefIndex = {1, 0};
  c = ConfidenceOfEntry(lib, e);
  EXPECT_FALSE(c->SecondReference);
  EXPECT_NEAR(c->Margin, 0.8, 1e-6);
  // A close call between materials is listed for review, the closest first.
  ReportParticle close, closer, sure;
  close.Id = "MP_1";
  closer.Id = "MP_2";
  sure.Id = "MP_3";
  e.P = {0.7f, 0.67f};
  e.RefIndex = {2, 3};
  close.Confidence = ConfidenceOfEntry(lib, e);
  e.P = {0.7f, 0.69f};
  closer.Confidence = ConfidenceOfEntry(lib, e);
  sure.Confidence = ConfidenceOfEntry(lib, MFshortType{{0.9f, 0.5f}, {0, 2}, 0});
  const std::vector<ReportParticle> ps = {close, sure, closer};
  const std::vector<const ReportParticle*> review = ParticlesForReview(ps);
  ASSERT_EQ(review.size(), 2u);
  EXPECT_EQ(review[0]->Id, "MP_2");
  EXPECT_EQ(review[1]->Id, "MP_1");
  // An empty entry or one naming no reference of the library tells nothing.
  EXPECT_FALSE(ConfidenceOfEntry(lib, MFshortType{}));
  EXPECT_FALSE(ConfidenceOfEntry(lib, MFshortType{{0.9f}, {7}, 0}));
}

TEST(ReportQuality, TheBlanksGivenWinOverTheSidecars) {
  SampleMetadata m;
  m.File = "/d/s.sample.json";
  m.BlankProject = "b0.ini";
  EXPECT_EQ(LimitBlankProjects({}, m), (std::vector<std::string>{"/d/b0.ini"}));
  m.BlankProjects = {"b1.ini", "/x/b2.ini"};
  EXPECT_EQ(LimitBlankProjects({}, m), (std::vector<std::string>{"/d/b1.ini", "/x/b2.ini"}));
  EXPECT_EQ(LimitBlankProjects({"a.ini", "c.ini", "a.ini"}, m),
            (std::vector<std::string>{"a.ini", "c.ini"}));
  const SampleMetadata parsed =
      ParseSampleMetadata(R"({"blank_projects": ["b1.ini", "b2.ini"]})", "/d/s.json");
  EXPECT_EQ(BlankProjectPaths(parsed), (std::vector<std::string>{"/d/b1.ini", "/d/b2.ini"}));
  EXPECT_EQ(RecoveryFilePath(ParseSampleMetadata(R"({"recovery_file": "r.json"})", "/d/s.json")),
            "/d/r.json");
  EXPECT_THROW(ParseSampleMetadata(R"({"blank_projects": "b1.ini"})", "s.json"), ConvertError);
  EXPECT_THROW(ParseSampleMetadata(R"({"blank_projects": [""]})", "s.json"), RangeError);
}

}  // namespace
}  // namespace pelora
