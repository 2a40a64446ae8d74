// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a sample's report, made from its summary in one place for the command
// line and the desktop alike: the MP map with its legend, the polymer composition (fibres
// and fragments stacked) and the size distribution (size classes by polymer). Each is
// written as PNG, which the page shows, and as SVG for print.
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "figures/ReportCharts.h"
#include "particles/MapCells.h"
#include "reports/SampleReport.h"

namespace pelora::figures {

// The stems of the figure files in the report folder; ".png" and ".svg" follow.
namespace report_figure {
inline constexpr const char* MPmap = "mp-map";
inline constexpr const char* Composition = "composition";
inline constexpr const char* SizeHistogram = "size-histogram";
}  // namespace report_figure

// Particles found per polymer, fibres and fragments stacked; the polymers that have none
// (those only of the blank) are left out. The shapes have the colours here.
CompositionChart CompositionChartOf(const SampleReport& report);

// Particles found per size class (every class of the edges, "below" and "above" too, so that
// samples compare class by class), one series per polymer in its MP map colour when
// `palette` names it.
SizeHistogram SizeHistogramOf(const SampleReport& report,
                              const std::vector<PaletteEntry>& palette = {});

// The three figures with their bytes, PNG and SVG each; the SVGs are not on the page.
// The parts hold the sample's project with its particles, as for MakeSampleReport.
std::vector<HtmlFigure> ReportFigures(const AnalysisSettings& settings, const MosaicState& mosaic,
                                      const ReferenceLibrary& library,
                                      const ParticleState& particles, const SampleReport& report);

// WriteSampleReport with ReportFigures: every file of the report, figures included, in one
// commit. Returns the files written, the page last.
std::vector<std::string> WriteReportWithFigures(
    const AnalysisSettings& settings, const MosaicState& mosaic, const ReferenceLibrary& library,
    AnalysisResults& analysis, const ParticleState& particles, const ProjectState& project,
    const SampleReport& report, const std::string& folder, const std::string& version);

}  // namespace pelora::figures
