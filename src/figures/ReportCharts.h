// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two charts of a sample's report, drawn from plain numbers: the polymer
// composition (particles per polymer, stacked by shape when the shapes are told
// apart) and the size distribution (particles per size class, one series per polymer,
// stacked or side by side).
#include <array>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/Palette.h"
#include "figures/FigureFile.h"

namespace pelora::figures {

// One series of bars: a value per category, in the categories' order.
struct BarSeries {
  std::string Name;
  std::vector<double> Values;
  std::optional<Rgb> Colour;  // none: the next colour of the figures' own set
};

struct CompositionChart {
  std::string Title = "Polymer composition";
  std::string ValueLabel = "Particles";
  std::vector<std::string> Polymers;  // the bars, left to right
  // Stacked in each bar, the first at the bottom: one series per shape ("fibre",
  // "fragment"), or a single series for all particles (no legend then).
  std::vector<BarSeries> Shapes;
  // A whisker over each bar from its low to its high value (the 95 % interval of the bar's
  // total count), in the bars' order; empty: none drawn.
  std::vector<std::array<double, 2>> Whiskers;
};

struct SizeHistogram {
  std::string Title = "Size distribution";
  std::string ClassLabel = "Maximum Feret diameter (\u00b5m)";
  std::string ValueLabel = "Particles";
  std::vector<std::string> Classes;  // "10–20", …, left to right
  std::vector<BarSeries> Polymers;   // a value per class each
  bool Stacked = true;               // false: the polymers' bars side by side
};

// RangeError naming `shown` when a series (or the whiskers) has not one value per category.
std::vector<std::uint8_t> EncodeCompositionChart(const CompositionChart& chart, FigureFormat format,
                                                 FigureSize size = {},
                                                 const std::string& shown = "");
// Painted now, encoded by a thread of their own when an image (see PaintPlotLater).
std::future<std::vector<std::uint8_t>> EncodeCompositionChartLater(const CompositionChart& chart,
                                                                   FigureFormat format,
                                                                   FigureSize size = {},
                                                                   const std::string& shown = "");
void WriteCompositionChart(const std::string& path, const CompositionChart& chart,
                           FigureFormat format, FigureSize size = {});

std::vector<std::uint8_t> EncodeSizeHistogram(const SizeHistogram& chart, FigureFormat format,
                                              FigureSize size = {}, const std::string& shown = "");
std::future<std::vector<std::uint8_t>> EncodeSizeHistogramLater(const SizeHistogram& chart,
                                                                FigureFormat format,
                                                                FigureSize size = {},
                                                                const std::string& shown = "");
void WriteSizeHistogram(const std::string& path, const SizeHistogram& chart, FigureFormat format,
                        FigureSize size = {});

}  // namespace pelora::figures
