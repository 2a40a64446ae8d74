// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/MapFigures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FigureFixture.h"
#include "core/Errors.h"
#include "support/TempDir.h"

namespace pelora::test {
namespace {

using figures::FigureFormat;

// Four columns of three pixels of 25 µm; the value grows with y, so the lowest row is
// red and the highest blue.
figures::HeatMapFigure SmallMap() {
  figures::HeatMapFigure f;
  f.Grid.nx = 4;
  f.Grid.ny = 3;
  f.Grid.cellSize = 25;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) f.Grid.values.push_back(static_cast<float>(y) / 2);
  f.Title = "Probability: PS";
  f.ScaleLabel = "Score";
  return f;
}

// The map with y upwards beside a colour scale that spans the same colours; the SVG
// holds the title and the axes' unit as text.
TEST(HeatMapFigure, PngAndSvgShowTheMapItsScaleAndTitle) {
  const figures::HeatMapFigure f = SmallMap();
  const QImage image = ImageOf(figures::EncodeHeatMap(f, FigureFormat::Png));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 4 * 100);  // the pixels in blocks, with room for the axes
  const QColor low = ColourOf(HeatMapColour(0, 0, 1)), high = ColourOf(HeatMapColour(1, 0, 1));
  const int scaleFrom = image.width() * 3 / 4;
  const QPointF mapLow = WhereIs(image, low, 0, scaleFrom),
                mapHigh = WhereIs(image, high, 0, scaleFrom);
  ASSERT_GE(mapLow.x(), 0);
  ASSERT_GE(mapHigh.x(), 0);
  EXPECT_GT(mapLow.y(), mapHigh.y());  // y = 0 is the bottom row
  const QPointF scaleLow = WhereIs(image, low, scaleFrom),
                scaleHigh = WhereIs(image, high, scaleFrom);
  ASSERT_GE(scaleLow.x(), 0) << "no colour scale";
  EXPECT_GT(scaleLow.y(), scaleHigh.y());

  bool wellFormed = false;
  const std::string text = SvgText(figures::EncodeHeatMap(f, FigureFormat::Svg), wellFormed);
  ASSERT_TRUE(wellFormed) << text;
  for (const char* s : {"Probability: PS", "Score", "\u00b5m"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

// The colour range is the caller's: values beyond it take the end colours.
TEST(HeatMapFigure, ColoursFollowTheRangeGiven) {
  figures::HeatMapFigure f = SmallMap();
  f.Min = 0.5;
  f.Max = 0.75;  // the middle row (0.5) is now the lowest colour, the top row beyond the highest
  const QImage image = ImageOf(figures::EncodeHeatMap(f, FigureFormat::Png));
  const int mapTo = image.width() * 3 / 4;
  const QPointF low = WhereIs(image, ColourOf(HeatMapColour(0, 0, 1)), 0, mapTo);
  const QPointF high = WhereIs(image, ColourOf(HeatMapColour(1, 0, 1)), 0, mapTo);
  ASSERT_GE(low.x(), 0);
  ASSERT_GE(high.x(), 0);
  EXPECT_GT(low.y(), high.y() + 50);  // two rows red, one blue: red's centre lies low
  EXPECT_EQ(figures::ShownRange(SmallMap().Grid, false).Max, 1.0);
  EXPECT_EQ(figures::ShownRange(f.Grid, true).Min, 0.0);
}

TEST(MPmapFigure, PaletteColoursOnTheMapAndInTheLegend) {
  figures::MPmapFigure f;
  f.Area = {10, 13, 20, 22};
  f.Cells = Map2D<int>(4, 3, 0);
  f.Cells(3, 2) = 1;  // the top right pixel
  f.Cells(0, 0) = -1;
  f.Palette = {{0, {255, 255, 255}, ""}, {1, {200, 10, 20}, "PE"}, {2, {10, 150, 30}, "PP film"}};
  f.PixelSize = 5.5;
  const QImage image = ImageOf(figures::EncodeMPmap(f, FigureFormat::Png));
  ASSERT_FALSE(image.isNull());
  const QPointF pe = WhereIs(image, QColor(200, 10, 20));
  const QPointF pp = WhereIs(image, QColor(10, 150, 30));
  ASSERT_GE(pe.x(), 0);
  ASSERT_GE(pp.x(), 0) << "the legend has no swatch of the second entry";
  EXPECT_GT(pp.x(), pe.x());  // only in the legend, right of the map

  f.Legend = false;
  const QImage bare = ImageOf(figures::EncodeMPmap(f, FigureFormat::Png));
  EXPECT_LT(bare.width(), image.width());
  EXPECT_LT(WhereIs(bare, QColor(10, 150, 30)).x(), 0);

  f.Legend = true;
  bool wellFormed = false;
  const std::string text = SvgText(figures::EncodeMPmap(f, FigureFormat::Svg), wellFormed);
  ASSERT_TRUE(wellFormed) << text;
  for (const char* s : {"MP map", "PE", "PP film"}) EXPECT_NE(text.find(s), std::string::npos) << s;
}

// A file that cannot be written is named in the error and nothing is left behind; an
// empty map is refused before anything is drawn.
TEST(MapFigures, FailuresNameTheFileAndLeaveNothing) {
  TempDir dir;
  const std::string missing = dir.Path() + "no such folder/map.png";
  try {
    figures::WriteHeatMap(missing, SmallMap(), FigureFormat::Png);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  figures::HeatMapFigure empty;
  EXPECT_THROW(figures::WriteHeatMap(dir / "empty.png", empty, FigureFormat::Png), RangeError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  const std::string good = dir / "map.svg";
  figures::WriteHeatMap(good, SmallMap(), figures::FigureFormatOf(good));
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "map.svg");
}

TEST(FigureFormat, ChosenByTheExtension) {
  const std::pair<const char*, FigureFormat> cases[] = {
      {"a.png", FigureFormat::Png},  {"a.SVG", FigureFormat::Svg}, {"b/a.jpeg", FigureFormat::Jpeg},
      {"a.jpg", FigureFormat::Jpeg}, {"a.bmp", FigureFormat::Bmp}, {"a.pdf", FigureFormat::Pdf},
      {"map", FigureFormat::Png},    {"a.tif", FigureFormat::Png}};
  for (const auto& [name, format] : cases) EXPECT_EQ(figures::FigureFormatOf(name), format) << name;
}

}  // namespace
}  // namespace pelora::test
