// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/ReportFigures.h"

#include <algorithm>
#include <map>

#include "core/NumberFormat.h"
#include "figures/MapFigures.h"
#include "reports/CountIntervals.h"
#include "reports/PoissonInterval.h"
#include "reports/SizeClasses.h"

namespace pelora::figures {

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// "< 10", "10–20", "≥ 5000": what a reader of a chart expects, where the tables keep the
// plain labels a script splits.
std::vector<std::string> ChartClassLabels(const std::vector<double>& edges) {
  std::vector<std::string> labels = SizeClassLabels(edges);
  for (std::string& l : labels) {
    const std::size_t dash = l.find('-');
    if (dash != std::string::npos) l.replace(dash, 1, "\u2013");
  }
  if (!edges.empty()) {
    labels.front() = "< " + FormatGeneral(edges.front(), '.');
    labels.back() = "\u2265 " + FormatGeneral(edges.back(), '.');
  }
  return labels;
}

}  // namespace

CompositionChart CompositionChartOf(const SampleReport& report) {
  std::map<std::string, std::pair<int, int>> counts;  // polymer: fragments, fibres
  for (const SummaryRow& r : report.Rows) {
    if (r.Count <= 0) continue;
    auto& c = counts[r.Polymer];
    (r.Shape == ShapeName(true) ? c.second : c.first) += r.Count;
  }
  CompositionChart chart;
  chart.ValueLabel = "Particles found";
  // The common shape at the bottom of each bar, the fibres on top.
  chart.Shapes = {{ShapeName(false), {}, std::nullopt}, {ShapeName(true), {}, std::nullopt}};
  for (const auto& [polymer, c] : counts) {
    chart.Polymers.push_back(polymer);
    chart.Shapes[0].Values.push_back(c.first);
    chart.Shapes[1].Values.push_back(c.second);
    // The polymer's count is a Poisson count as each row's is.
    const CountInterval i = PoissonInterval(c.first + c.second, kCountConfidence);
    chart.Whiskers.push_back({i.Low, i.High});
  }
  return chart;
}

SizeHistogram SizeHistogramOf(const SampleReport& report,
                              const std::vector<PaletteEntry>& palette) {
  const std::vector<double> edges =
      report.Options.SizeEdges.empty() ? DefaultSizeEdges() : report.Options.SizeEdges;
  const std::vector<std::string> labels = SizeClassLabels(edges);
  SizeHistogram chart;
  chart.ValueLabel = "Particles found";
  chart.Classes = ChartClassLabels(edges);
  std::map<std::string, std::vector<double>> byPolymer;
  for (const SummaryRow& r : report.Rows) {
    if (r.Count <= 0) continue;
    const auto k = std::find(labels.begin(), labels.end(), r.SizeClass);
    if (k == labels.end()) continue;
    auto& values = byPolymer[r.Polymer];
    values.resize(labels.size(), 0.0);
    values[static_cast<std::size_t>(k - labels.begin())] += r.Count;
  }
  for (auto& [polymer, values] : byPolymer) {
    BarSeries s{polymer, std::move(values), std::nullopt};
    // The MP map's colour, so that a polymer reads alike in both figures; value 0 is the
    // map's background, and the map's names are cut to 25 characters.
    for (std::size_t k = 1; k < palette.size(); ++k)
      if (palette[k].text == polymer.substr(0, 25)) s.Colour = palette[k].colour;
    chart.Polymers.push_back(std::move(s));
  }
  return chart;
}

std::vector<HtmlFigure> ReportFigures(const AnalysisSettings& settings, const MosaicState& mosaic,
                                      const ReferenceLibrary& library,
                                      const ParticleState& particles, const SampleReport& report) {
  const ParticleChoice choice =
      report.Options.IncludeNatural ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP;
  MPmapFigure map = MPmapFigureOf(settings, mosaic, library,
                                  ParticleMapCells(settings, mosaic, particles, choice));
  // A report names the polymers it found, not every group the library holds.
  map.LegendOfShownOnly = true;
  const CompositionChart composition = CompositionChartOf(report);
  const SizeHistogram sizes = SizeHistogramOf(report, map.Palette);
  std::vector<HtmlFigure> figures;
  // The images are encoded while the next figures are painted.
  std::vector<std::future<std::vector<std::uint8_t>>> bytes;
  auto add = [&](const std::string& stem, const std::string& caption, const auto& encode) {
    for (FigureFormat format : {FigureFormat::Png, FigureFormat::Svg}) {
      const std::string file = stem + "." + FigureExtension(format);
      HtmlFigure f{file, caption, {}};
      f.OnPage = format == FigureFormat::Png;
      bytes.push_back(encode(format, file));
      figures.push_back(std::move(f));
    }
  };
  add(report_figure::MPmap, "The particles on the analysed area, coloured by polymer",
      [&](FigureFormat format, const std::string& file) {
        return EncodeMPmapLater(map, format, {}, file);
      });
  add(report_figure::Composition,
      "Particles found per polymer, fibres and fragments; whiskers: exact 95 % Poisson "
      "interval",
      [&](FigureFormat format, const std::string& file) {
        return EncodeCompositionChartLater(composition, format, {}, file);
      });
  add(report_figure::SizeHistogram,
      "Particles found per size class (maximum Feret diameter), by polymer",
      [&](FigureFormat format, const std::string& file) {
        return EncodeSizeHistogramLater(sizes, format, {}, file);
      });
  for (std::size_t k = 0; k < figures.size(); ++k) figures[k].Bytes = Text(bytes[k].get());
  return figures;
}

std::vector<std::string> WriteReportWithFigures(
    const AnalysisSettings& settings, const MosaicState& mosaic, const ReferenceLibrary& library,
    AnalysisResults& analysis, const ParticleState& particles, const ProjectState& project,
    const SampleReport& report, const std::string& folder, const std::string& version) {
  std::vector<std::string> files;
  for (const char* stem :
       {report_figure::MPmap, report_figure::Composition, report_figure::SizeHistogram})
    for (FigureFormat format : {FigureFormat::Png, FigureFormat::Svg})
      files.push_back(std::string(stem) + "." + FigureExtension(format));
  // Painted here while the probability maps are written by a thread of their own.
  return WriteSampleReport(
      mosaic, library, analysis, particles, project, report, folder, version, files,
      [&] { return ReportFigures(settings, mosaic, library, particles, report); });
}

}  // namespace pelora::figures
