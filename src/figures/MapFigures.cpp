// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/MapFigures.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Errors.h"
#include "figures/HeatMapGradient.h"
#include "figures/OffscreenPlot.h"

namespace pelora::figures {

namespace {

// The parts around the map, in pixels: axis labels and ticks left and below, the title
// above, the colour scale or the legend to the right.
constexpr int kLeft = 78, kRight = 18, kTop = 8, kBottom = 58;
constexpr int kTitleHeight = 34;
constexpr int kTitleLineHeight = 24;  // each further line of a title of several lines

int TitleHeight(const std::string& title) {
  return kTitleHeight +
         kTitleLineHeight * static_cast<int>(std::count(title.begin(), title.end(), '\n'));
}
constexpr int kScaleWidth = 104;
constexpr int kMapEdge = 640;  // a map smaller than this is drawn in blocks of whole pixels

// Each map pixel becomes a block of whole image pixels, the longer side near kMapEdge.
int BlockSize(int nx, int ny) {
  return std::max(1, kMapEdge / std::max({nx, ny, 1}));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The title row above the map; the caller adds the colour scale or the legend beside it.
void MapLayout(QCustomPlot& plot, const std::string& title) {
  StyleFigure(plot);
  QCPLayoutGrid* layout = plot.plotLayout();
  layout->setMargins(QMargins());
  layout->setRowSpacing(0);
  layout->setColumnSpacing(0);
  layout->insertRow(0);
  auto* text = new QCPTextElement(&plot, Q(title), FigureFont(16, true));
  text->setTextColor(Qt::black);
  text->setMinimumSize(0, TitleHeight(title));
  text->setMaximumSize(QWIDGETSIZE_MAX, TitleHeight(title));
  layout->addElement(0, 0, text);
  QCPAxisRect* rect = plot.axisRect();
  rect->setAutoMargins(QCP::msNone);
  rect->setMargins(QMargins(kLeft, kTop, kRight, kBottom));
  plot.xAxis->setLabel(QString::fromUtf8("x (\u00b5m)"));
  plot.yAxis->setLabel(QString::fromUtf8("y (\u00b5m)"));
  plot.xAxis2->setVisible(true);
  plot.yAxis2->setVisible(true);
  plot.xAxis2->setTicks(false);
  plot.yAxis2->setTicks(false);
  plot.xAxis2->setTickLabels(false);
  plot.yAxis2->setTickLabels(false);
  for (QCPAxis* a : {plot.xAxis, plot.yAxis}) a->grid()->setVisible(false);
}

void FixWidth(QCPLayoutElement* e, int width) {
  e->setMinimumSize(width, 0);
  e->setMaximumSize(width, QWIDGETSIZE_MAX);
}

// The axes span the map [x0, x1] × [y0, y1] µm; when the plot area has another shape
// than the map (a size given by the caller, a legend taller than the map), the shorter
// side's range grows about its middle so that a µm is as long across as up.
void MapRanges(QCustomPlot& plot, double x0, double x1, double y0, double y1) {
  const QRect rect = plot.axisRect()->rect();
  double xs = (x1 - x0) / std::max(rect.width(), 1), ys = (y1 - y0) / std::max(rect.height(), 1);
  if (xs > ys * (1 + 1e-9)) {
    const double grow = (rect.height() * xs - (y1 - y0)) / 2;
    y0 -= grow;
    y1 += grow;
  } else if (ys > xs * (1 + 1e-9)) {
    const double grow = (rect.width() * ys - (x1 - x0)) / 2;
    x0 -= grow;
    x1 += grow;
  }
  plot.xAxis->setRange(x0, x1);
  plot.yAxis->setRange(y0, y1);
}

// At its natural size the figure gives the map its blocks exactly; the side column
// takes the rest.
std::future<std::vector<std::uint8_t>> Paint(QCustomPlot& plot, FigureFormat format,
                                             FigureSize natural, QSize map, FigureSize size,
                                             const std::string& shown, double x0, double x1,
                                             double y0, double y1) {
  if (size.Width <= 0 && size.Height <= 0) {
    plot.axisRect()->setMinimumSize(map);
    plot.axisRect()->setMaximumSize(map);
  }
  const int w = size.Width > 0 ? size.Width : natural.Width;
  const int h = size.Height > 0 ? size.Height : natural.Height;
  return PaintPlotLater(plot, format, w, h, shown, [&] { MapRanges(plot, x0, x1, y0, y1); });
}

}  // namespace

HeatMapGrid WholeMapGrid(const Map2D<float>& values, double cellSize) {
  HeatMapGrid g;
  g.nx = values.SizeX();
  g.ny = values.SizeY();
  g.cellSize = cellSize > 0 ? cellSize : 1;
  g.values.reserve(static_cast<std::size_t>(g.nx) * g.ny);
  for (int x = 0; x < g.nx; ++x)
    for (int y = 0; y < g.ny; ++y) g.values.push_back(values.At(x, y));
  return g;
}

ValueRange ShownRange(const HeatMapGrid& grid, bool fromZero) {
  double lo = 0, hi = 0;
  bool first = true;
  for (const float v : grid.values) {
    if (std::isnan(v)) continue;
    if (first || v < lo) lo = v;
    if (first || v > hi) hi = v;
    first = false;
  }
  if (fromZero) lo = 0;
  if (hi <= lo) hi = lo + 1;
  return {lo, hi};
}

std::vector<std::uint8_t> EncodeHeatMap(const HeatMapFigure& f, FigureFormat format,
                                        FigureSize size, const std::string& shown) {
  const HeatMapGrid& g = f.Grid;
  if (g.nx <= 0 || g.ny <= 0 || g.values.size() != static_cast<std::size_t>(g.nx) * g.ny)
    throw RangeError(FileMessage(shown, "no map to draw (" + std::to_string(g.nx) + " x " +
                                            std::to_string(g.ny) + " pixels)"));
  EnsureApplication();
  QCustomPlot plot;
  MapLayout(plot, f.Title);
  const double r = g.cellSize;
  auto* map = new QCPColorMap(plot.xAxis, plot.yAxis);
  map->setInterpolate(false);
  map->setTightBoundary(false);
  map->data()->setSize(g.nx, g.ny);
  map->data()->setRange(QCPRange((g.x0 + 0.5) * r, (g.x0 + g.nx - 0.5) * r),
                        QCPRange((g.y0 + 0.5) * r, (g.y0 + g.ny - 0.5) * r));
  for (int x = 0; x < g.nx; ++x)
    for (int y = 0; y < g.ny; ++y)
      map->data()->setCell(x, y, g.values[static_cast<std::size_t>(x) * g.ny + y]);
  auto* scale = new QCPColorScale(&plot);
  plot.plotLayout()->addElement(1, 1, scale);
  FixWidth(scale, kScaleWidth);
  scale->setType(QCPAxis::atRight);
  scale->setBarWidth(18);
  scale->axis()->setLabel(Q(f.ScaleLabel));
  scale->axis()->setTickLabelFont(FigureFont(13));
  scale->axis()->setLabelFont(FigureFont(14));
  map->setColorScale(scale);
  scale->setGradient(HeatMapGradient());  // the scale's own default would recolour the map
  map->setGradient(HeatMapGradient());
  map->setDataRange(QCPRange(f.Min, f.Max > f.Min ? f.Max : f.Min + 1));
  // The bar spans the map's height: the same margins above and below.
  scale->setAutoMargins(QCP::msLeft | QCP::msRight);
  scale->setMargins(QMargins(0, kTop, 0, kBottom));

  const int s = BlockSize(g.nx, g.ny);
  const FigureSize natural{kLeft + g.nx * s + kRight + kScaleWidth,
                           TitleHeight(f.Title) + kTop + g.ny * s + kBottom};
  return Paint(plot, format, natural, QSize(g.nx * s, g.ny * s), size, shown, g.x0 * r,
               (g.x0 + g.nx) * r, g.y0 * r, (g.y0 + g.ny) * r)
      .get();
}

void WriteHeatMap(const std::string& path, const HeatMapFigure& figure, FigureFormat format,
                  FigureSize size) {
  WriteFigureFile(path, EncodeHeatMap(figure, format, size, path));
}

MPmapFigure MPmapFigureOf(const AnalysisSettings& settings, const MosaicState& mosaic,
                          const ReferenceLibrary& library, const std::vector<MapCell>& cells) {
  MPmapFigure f;
  f.Area = ActiveArea(mosaic);
  f.Cells = ComposeCells(f.Area, cells);
  f.Palette = MPmapPalette(settings, library);
  f.PixelSize = mosaic.FPAresolution > 0 ? mosaic.FPAresolution : 1;
  return f;
}

std::vector<std::uint8_t> EncodeMPmap(const MPmapFigure& f, FigureFormat format, FigureSize size,
                                      const std::string& shown) {
  return EncodeMPmapLater(f, format, size, shown).get();
}

std::future<std::vector<std::uint8_t>> EncodeMPmapLater(const MPmapFigure& f, FigureFormat format,
                                                        FigureSize size, const std::string& shown) {
  const int nx = f.Cells.SizeX(), ny = f.Cells.SizeY();
  if (nx <= 0 || ny <= 0 || f.Area.Width() != nx || f.Area.Height() != ny)
    throw RangeError(FileMessage(shown, "no MP map to draw (" + std::to_string(nx) + " x " +
                                            std::to_string(ny) + " pixels)"));
  EnsureApplication();
  QCustomPlot plot;
  plot.setAutoAddPlottableToLegend(false);
  MapLayout(plot, f.Title);
  const double r = f.PixelSize;
  auto* map = new QCPColorMap(plot.xAxis, plot.yAxis);
  map->setInterpolate(false);
  map->setTightBoundary(false);
  // One colour level per palette value: value v sits exactly on stop v / (levels - 1).
  const int n = static_cast<int>(f.Palette.size());
  const int levels = std::max(n, 2);
  QCPColorGradient gradient;
  gradient.clearColorStops();
  auto colour = [&](int k) {
    if (n == 0) return QColor(Qt::white);
    const Rgb& c = f.Palette[static_cast<std::size_t>(std::min(k, n - 1))].colour;
    return QColor(c[0], c[1], c[2]);
  };
  for (int k = 0; k < levels; ++k)
    gradient.setColorStopAt(static_cast<double>(k) / (levels - 1), colour(k));
  gradient.setLevelCount(levels);
  gradient.setColorInterpolation(QCPColorGradient::ciRGB);
  gradient.setNanHandling(QCPColorGradient::nhTransparent);
  map->setGradient(gradient);
  map->setDataRange(QCPRange(0, levels - 1));
  map->data()->setSize(nx, ny);
  map->data()->setRange(QCPRange((f.Area.x0 + 0.5) * r, (f.Area.x1 + 0.5) * r),
                        QCPRange((f.Area.y0 + 0.5) * r, (f.Area.y1 + 0.5) * r));
  const double none = std::numeric_limits<double>::quiet_NaN();
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y) {
      const int v = f.Cells(x, y);
      map->data()->setCell(x, y, v < 0 ? none : v);
    }

  int sideWidth = 0, legendHeight = 0;
  if (f.Legend) {
    std::vector<bool> held(f.Palette.size(), !f.LegendOfShownOnly);
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y) {
        const int v = f.Cells(x, y);
        if (v >= 0 && v < static_cast<int>(held.size())) held[static_cast<std::size_t>(v)] = true;
      }
    for (const PaletteEntry& p : f.Palette) {
      if (p.value == 0) continue;  // the background needs no legend line
      if (p.value > 0 && p.value < static_cast<int>(held.size()) &&
          !held[static_cast<std::size_t>(p.value)])
        continue;
      QCPGraph* e = plot.addGraph();
      e->setName(Q(p.text));
      e->setLineStyle(QCPGraph::lsNone);
      e->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 0.5),
                                         QColor(p.colour[0], p.colour[1], p.colour[2]), 12));
      e->addToLegend();
    }
  }
  if (f.Legend && plot.legend->itemCount() > 0) {
    plot.legend->setVisible(true);
    plot.axisRect()->insetLayout()->take(plot.legend);
    // The legend at the top of its column, a filler below it.
    auto* column = new QCPLayoutGrid;
    plot.plotLayout()->addElement(1, 1, column);
    column->setMargins(QMargins(0, kTop, 8, 0));
    column->addElement(0, 0, plot.legend);
    column->addElement(1, 0, new QCPLayoutElement(&plot));
    column->setRowStretchFactor(0, 0.001);
    column->setRowStretchFactor(1, 1);
    const QSize hint = plot.legend->minimumOuterSizeHint();
    sideWidth = hint.width() + 8;
    legendHeight = hint.height() + kTop;
    FixWidth(column, sideWidth);
  }
  const int s = BlockSize(nx, ny);
  const FigureSize natural{
      kLeft + nx * s + kRight + sideWidth,
      TitleHeight(f.Title) + std::max(kTop + ny * s + kBottom, legendHeight + 8)};
  return Paint(plot, format, natural, QSize(nx * s, ny * s), size, shown, f.Area.x0 * r,
               (f.Area.x1 + 1) * r, f.Area.y0 * r, (f.Area.y1 + 1) * r);
}

void WriteMPmap(const std::string& path, const MPmapFigure& figure, FigureFormat format,
                FigureSize size) {
  WriteFigureFile(path, EncodeMPmap(figure, format, size, path));
}

}  // namespace pelora::figures
