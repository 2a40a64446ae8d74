// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures for the commands that draw, from the module that holds them: opened the
// first time a command asks for it, so that a command drawing nothing never loads Qt.
// The functions are those of figures/ under the same names.
#include <cstdint>
#include <string>
#include <vector>

#include "figures/FiguresModuleAbi.h"

namespace pelora {

class FiguresModule {
 public:
  // The module beside the program (the build tree) or in its installed place
  // (../lib/pelora from the program's folder), opened once per process. A command calls
  // this before it writes anything, so that a module that cannot be opened leaves no
  // part of its result behind: Error naming the module's path and the loader's reason.
  static const FiguresModule& Load();

  HeatMapGrid WholeMapGrid(const Map2D<float>& values, double cellSize) const {
    return t_->WholeMapGrid(values, cellSize);
  }
  figures::ValueRange ShownRange(const HeatMapGrid& grid, bool fromZero) const {
    return t_->ShownRange(grid, fromZero);
  }
  figures::FigureFormat FigureFormatOf(const std::string& path) const {
    return t_->FigureFormatOf(path);
  }
  void WriteHeatMap(const std::string& path, const figures::HeatMapFigure& figure,
                    figures::FigureFormat format, figures::FigureSize size = {}) const {
    t_->WriteHeatMap(path, figure, format, size);
  }
  figures::MPmapFigure MPmapFigureOf(const AnalysisSettings& settings, const MosaicState& mosaic,
                                     const ReferenceLibrary& library,
                                     const std::vector<MapCell>& cells) const {
    return t_->MPmapFigureOf(settings, mosaic, library, cells);
  }
  std::vector<std::uint8_t> EncodeMPmap(const figures::MPmapFigure& figure,
                                        figures::FigureFormat format, figures::FigureSize size = {},
                                        const std::string& shown = "") const {
    return t_->EncodeMPmap(figure, format, size, shown);
  }
  std::vector<std::string> WriteReportWithFigures(
      const AnalysisSettings& settings, const MosaicState& mosaic, const ReferenceLibrary& library,
      AnalysisResults& analysis, const ParticleState& particles, const ProjectState& project,
      const SampleReport& report, const std::string& folder, const std::string& version) const {
    return t_->WriteReportWithFigures(settings, mosaic, library, analysis, particles, project,
                                      report, folder, version);
  }

 private:
  explicit FiguresModule(const figures::FiguresModuleTable* t) : t_(t) {}
  const figures::FiguresModuleTable* t_;
};

}  // namespace pelora
