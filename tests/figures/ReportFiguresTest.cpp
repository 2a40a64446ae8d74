// SPDX-License-Identifier: GPL-3.0-or-later
// The report's charts from its summary rows: what each bar counts.
#include "figures/ReportFigures.h"

#include <gtest/gtest.h>

namespace pelora::test {
namespace {

SummaryRow Row(const char* polymer, const char* sizeClass, const char* shape, int count) {
  SummaryRow r;
  r.Polymer = polymer;
  r.SizeClass = sizeClass;
  r.Shape = shape;
  r.Count = count;
  return r;
}

// A blank's own row (count 0) draws no bar; the classes stay every class of the edges, with
// the open ends written as bounds.
TEST(ReportFigures, ChartsCountTheSummaryRows) {
  SampleReport report;
  report.Options.SizeEdges = {10, 20, 50};
  report.Rows = {Row("PE", "10-20", "fibre", 2),     Row("PE", "10-20", "fragment", 3),
                 Row("PE", "above", "fragment", 1),  Row("PP", "below", "fragment", 4),
                 Row("PVC", "20-50", "fragment", 0), Row("PP", "20-50", "fibre", 5)};
  const figures::CompositionChart c = figures::CompositionChartOf(report);
  EXPECT_EQ(c.Polymers, (std::vector<std::string>{"PE", "PP"}));
  ASSERT_EQ(c.Shapes.size(), 2u);
  EXPECT_EQ(c.Shapes[0].Name, "fragment");
  EXPECT_EQ(c.Shapes[0].Values, (std::vector<double>{4, 4}));
  EXPECT_EQ(c.Shapes[1].Name, "fibre");
  EXPECT_EQ(c.Shapes[1].Values, (std::vector<double>{2, 5}));
  // Each bar's whisker is the exact 95 % interval of its total: PE 6, PP 9.
  ASSERT_EQ(c.Whiskers.size(), 2u);
  EXPECT_NEAR(c.Whiskers[0][0], 2.202, 1e-3);
  EXPECT_NEAR(c.Whiskers[0][1], 13.06, 1e-2);
  EXPECT_NEAR(c.Whiskers[1][0], 4.115, 1e-3);
  EXPECT_NEAR(c.Whiskers[1][1], 17.08, 1e-2);

  const std::vector<PaletteEntry> palette = {{0, {255, 255, 255}, ""}, {1, {1, 2, 3}, "PP"}};
  const figures::SizeHistogram h = figures::SizeHistogramOf(report, palette);
  EXPECT_EQ(h.Classes, (std::vector<std::string>{"< 10", "10\u201320", "20\u201350", "\u2265 50"}));
  ASSERT_EQ(h.Polymers.size(), 2u);
  EXPECT_EQ(h.Polymers[0].Name, "PE");
  EXPECT_EQ(h.Polymers[0].Values, (std::vector<double>{0, 5, 0, 1}));
  EXPECT_FALSE(h.Polymers[0].Colour);
  EXPECT_EQ(h.Polymers[1].Values, (std::vector<double>{4, 0, 5, 0}));
  EXPECT_EQ(h.Polymers[1].Colour, (Rgb{1, 2, 3}));  // the MP map's colour
}

}  // namespace
}  // namespace pelora::test
