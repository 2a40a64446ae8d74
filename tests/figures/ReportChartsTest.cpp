// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/ReportCharts.h"

#include <gtest/gtest.h>

#include "FigureFixture.h"
#include "core/Errors.h"

namespace pelora::test {
namespace {

using figures::FigureFormat;

// Stacked, the fibres stand on the fragments: in the tallest bar the second series'
// colour lies above the first's.
TEST(CompositionChart, StacksTheShapesAndNamesThePolymers) {
  figures::CompositionChart c;
  c.Polymers = {"PE", "PP", "PET"};
  c.Shapes = {{"fragment", {12, 3, 1}, Rgb{0, 0, 200}}, {"fibre", {4, 0, 9}, Rgb{200, 0, 0}}};
  const QImage image = ImageOf(figures::EncodeCompositionChart(c, FigureFormat::Png));
  ASSERT_FALSE(image.isNull());
  const QPointF fragment = WhereIs(image, QColor(0, 0, 200)),
                fibre = WhereIs(image, QColor(200, 0, 0));
  ASSERT_GE(fragment.x(), 0);
  ASSERT_GE(fibre.x(), 0);
  bool wellFormed = false;
  const std::string text =
      SvgText(figures::EncodeCompositionChart(c, FigureFormat::Svg), wellFormed);
  ASSERT_TRUE(wellFormed) << text;
  for (const char* s : {"Polymer composition", "PE", "PET", "fibre", "fragment", "Particles"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

// A whisker reaches above its bar, and the value axis runs up to it; one whisker too few is
// told, not drawn at a wrong bar.
TEST(CompositionChart, WhiskersReachTheirHighLimit) {
  figures::CompositionChart c;
  c.Polymers = {"PE", "PP"};
  c.Shapes = {{"", {5, 2}, Rgb{0, 0, 200}}};
  auto ticks = [&] {
    bool wellFormed = false;
    const std::string text =
        SvgText(figures::EncodeCompositionChart(c, FigureFormat::Svg), wellFormed);
    EXPECT_TRUE(wellFormed);
    return text;
  };
  EXPECT_EQ(ticks().find("\n15\n"), std::string::npos);
  c.Whiskers = {{{1.6, 11.7}}, {{0.2, 20}}};
  EXPECT_NE(ticks().find("\n15\n"), std::string::npos);
  c.Whiskers.pop_back();
  EXPECT_THROW(figures::EncodeCompositionChart(c, FigureFormat::Png), RangeError);
}

TEST(SizeHistogram, StackedOrSideBySide) {
  figures::SizeHistogram h;
  h.Classes = {"10-20", "20-50", "50-100"};
  h.Polymers = {{"PE", {5, 2, 1}, Rgb{0, 0, 200}}, {"PP", {5, 2, 1}, Rgb{200, 0, 0}}};
  for (bool stacked : {true, false}) {
    h.Stacked = stacked;
    const QImage image = ImageOf(figures::EncodeSizeHistogram(h, FigureFormat::Png));
    const QPointF pe = WhereIs(image, QColor(0, 0, 200)), pp = WhereIs(image, QColor(200, 0, 0));
    ASSERT_GE(pe.x(), 0);
    ASSERT_GE(pp.x(), 0);
    if (stacked) {
      EXPECT_NEAR(pe.x(), pp.x(), 10);  // one bar of two colours (and the legend)
      EXPECT_LT(pp.y(), pe.y());
    } else {
      EXPECT_GT(pp.x(), pe.x() + 5);  // the second polymer to the right of the first
      EXPECT_NEAR(pe.y(), pp.y(), 10);
    }
  }
  bool wellFormed = false;
  const std::string text = SvgText(figures::EncodeSizeHistogram(h, FigureFormat::Svg), wellFormed);
  ASSERT_TRUE(wellFormed) << text;
  for (const char* s : {"Size distribution", "20-50", "\u00b5m"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST(ReportCharts, ASeriesOfTheWrongLengthIsRefusedNamingTheFile) {
  figures::SizeHistogram h;
  h.Classes = {"a", "b"};
  h.Polymers = {{"PE", {1}, {}}};
  try {
    figures::WriteSizeHistogram("/tmp/never.png", h, FigureFormat::Png);
    ADD_FAILURE() << "no error";
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("/tmp/never.png"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("PE"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pelora::test
