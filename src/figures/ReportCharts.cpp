// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/ReportCharts.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "core/Errors.h"
#include "figures/OffscreenPlot.h"

namespace pelora::figures {

namespace {

constexpr FigureSize kChartSize{860, 520};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Colours told apart also in print and by most colour-blind readers (Okabe and Ito).
QColor SeriesColour(const BarSeries& s, std::size_t k) {
  static const QColor set[] = {QColor(0, 114, 178),   QColor(230, 159, 0),  QColor(0, 158, 115),
                               QColor(204, 121, 167), QColor(86, 180, 233), QColor(213, 94, 0),
                               QColor(240, 228, 66),  QColor(90, 90, 90)};
  if (s.Colour) return QColor((*s.Colour)[0], (*s.Colour)[1], (*s.Colour)[2]);
  return set[k % std::size(set)];
}

// About six ticks up to `highest`, each step a whole number.
double CountStep(double highest) {
  const double rough = std::max(highest / 6, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

struct BarLayout {
  std::string Title, CategoryLabel, ValueLabel;
  const std::vector<std::string>* Categories;
  const std::vector<BarSeries>* Series;
  bool Stacked;
  const std::vector<std::array<double, 2>>* Whiskers = nullptr;  // low, high per category
};

std::future<std::vector<std::uint8_t>> PaintBars(const BarLayout& b, FigureFormat format,
                                                 FigureSize size, const std::string& shown) {
  const auto& categories = *b.Categories;
  const auto& series = *b.Series;
  for (const BarSeries& s : series)
    if (s.Values.size() != categories.size())
      throw RangeError(FileMessage(shown, "the series '" + s.Name + "' has " +
                                              std::to_string(s.Values.size()) + " values for " +
                                              std::to_string(categories.size()) + " bars"));
  const bool whiskers = b.Whiskers && !b.Whiskers->empty();
  if (whiskers && b.Whiskers->size() != categories.size())
    throw RangeError(FileMessage(shown, "the whiskers are " + std::to_string(b.Whiskers->size()) +
                                            " for " + std::to_string(categories.size()) + " bars"));
  EnsureApplication();
  QCustomPlot plot;
  StyleFigure(plot);
  plot.plotLayout()->insertRow(0);
  auto* title = new QCPTextElement(&plot, Q(b.Title), FigureFont(16, true));
  title->setTextColor(Qt::black);
  plot.plotLayout()->addElement(0, 0, title);

  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  std::size_t longest = 0;
  for (std::size_t k = 0; k < categories.size(); ++k) {
    ticker->addTick(static_cast<double>(k + 1), Q(categories[k]));
    longest = std::max(longest, categories[k].size());
  }
  plot.xAxis->setTicker(ticker);
  plot.xAxis->setSubTicks(false);
  plot.xAxis->setTickLength(0, 4);
  plot.xAxis->grid()->setVisible(false);
  // Many or long names stand aslant so that they never run into each other.
  if (categories.size() * std::max<std::size_t>(longest, 3) * 8 > 700)
    plot.xAxis->setTickLabelRotation(-40);
  plot.xAxis->setLabel(Q(b.CategoryLabel));
  plot.yAxis->setLabel(Q(b.ValueLabel));
  plot.xAxis->setRange(0.4, categories.size() + 0.6);

  const double groupWidth = 0.7;
  QCPBarsGroup* group = nullptr;
  if (!b.Stacked && series.size() > 1) {
    group = new QCPBarsGroup(&plot);
    group->setSpacingType(QCPBarsGroup::stAbsolute);
    group->setSpacing(1);
  }
  QCPBars* below = nullptr;
  std::vector<QCPBars*> drawn;
  plot.setAutoAddPlottableToLegend(false);
  std::vector<double> top(categories.size(), 0.0);
  for (std::size_t k = 0; k < series.size(); ++k) {
    const BarSeries& s = series[k];
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setName(Q(s.Name));
    const QColor c = SeriesColour(s, k);
    bars->setBrush(c);
    bars->setPen(QPen(c.darker(130)));
    bars->setWidth(group ? groupWidth / static_cast<double>(series.size()) : groupWidth);
    // A zero draws no bar: not even the outline of one on top of a stack.
    QVector<double> keys, values;
    for (std::size_t i = 0; i < categories.size(); ++i) {
      if (s.Values[i] == 0) continue;
      keys.push_back(static_cast<double>(i + 1));
      values.push_back(s.Values[i]);
    }
    bars->setData(keys, values);
    if (group) bars->setBarsGroup(group);
    if (b.Stacked && below) bars->moveAbove(below);
    below = bars;
    drawn.push_back(bars);
    for (std::size_t i = 0; i < categories.size(); ++i)
      top[i] = b.Stacked ? top[i] + std::max(s.Values[i], 0.0) : std::max(top[i], s.Values[i]);
  }
  if (whiskers) {
    // Centred on the bar's top, reaching down to the low and up to the high limit.
    auto* tops = new QCPGraph(plot.xAxis, plot.yAxis);
    tops->setLineStyle(QCPGraph::lsNone);
    tops->setScatterStyle(QCPScatterStyle::ssNone);
    QVector<double> keys, values, minus, plus;
    for (std::size_t i = 0; i < categories.size(); ++i) {
      const auto& [low, high] = (*b.Whiskers)[i];
      keys.push_back(static_cast<double>(i + 1));
      values.push_back(top[i]);
      minus.push_back(std::max(0.0, top[i] - low));
      plus.push_back(std::max(0.0, high - top[i]));
      top[i] = std::max(top[i], high);
    }
    tops->setData(keys, values);
    auto* bars = new QCPErrorBars(plot.xAxis, plot.yAxis);
    bars->setDataPlottable(tops);
    bars->setData(minus, plus);
    bars->setWhiskerWidth(10);
    bars->setSymbolGap(0);
    bars->setPen(QPen(QColor(40, 40, 40), 1.4));
  }
  const double highest = top.empty() ? 0 : *std::max_element(top.begin(), top.end());
  plot.yAxis->setRange(0, highest > 0 ? highest * 1.1 : 1);
  // Counts are whole: ticks at 1, 2 or 5 times a power of ten, never between two counts.
  auto whole = QSharedPointer<QCPAxisTickerFixed>::create();
  whole->setTickStep(CountStep(highest));
  whole->setScaleStrategy(QCPAxisTickerFixed::ssNone);
  plot.yAxis->setTicker(whole);
  plot.yAxis->setSubTicks(false);
  const bool named = series.size() > 1 || (series.size() == 1 && !series[0].Name.empty());
  if (named) {
    // Stacked, the legend reads from the top down as the stack does.
    if (b.Stacked) std::reverse(drawn.begin(), drawn.end());
    for (QCPBars* bars : drawn) bars->addToLegend();
    plot.legend->setVisible(true);
    plot.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
  }
  const int w = size.Width > 0 ? size.Width : kChartSize.Width;
  const int h = size.Height > 0 ? size.Height : kChartSize.Height;
  return PaintPlotLater(plot, format, w, h, shown);
}

}  // namespace

std::vector<std::uint8_t> EncodeCompositionChart(const CompositionChart& chart, FigureFormat format,
                                                 FigureSize size, const std::string& shown) {
  return EncodeCompositionChartLater(chart, format, size, shown).get();
}

std::future<std::vector<std::uint8_t>> EncodeCompositionChartLater(const CompositionChart& chart,
                                                                   FigureFormat format,
                                                                   FigureSize size,
                                                                   const std::string& shown) {
  return PaintBars(
      {chart.Title, "", chart.ValueLabel, &chart.Polymers, &chart.Shapes, true, &chart.Whiskers},
      format, size, shown);
}

void WriteCompositionChart(const std::string& path, const CompositionChart& chart,
                           FigureFormat format, FigureSize size) {
  WriteFigureFile(path, EncodeCompositionChart(chart, format, size, path));
}

std::vector<std::uint8_t> EncodeSizeHistogram(const SizeHistogram& chart, FigureFormat format,
                                              FigureSize size, const std::string& shown) {
  return EncodeSizeHistogramLater(chart, format, size, shown).get();
}

std::future<std::vector<std::uint8_t>> EncodeSizeHistogramLater(const SizeHistogram& chart,
                                                                FigureFormat format,
                                                                FigureSize size,
                                                                const std::string& shown) {
  return PaintBars({chart.Title, chart.ClassLabel, chart.ValueLabel, &chart.Classes,
                    &chart.Polymers, chart.Stacked},
                   format, size, shown);
}

void WriteSizeHistogram(const std::string& path, const SizeHistogram& chart, FigureFormat format,
                        FigureSize size) {
  WriteFigureFile(path, EncodeSizeHistogram(chart, format, size, path));
}

}  // namespace pelora::figures
