// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures as a loadable module: the command line opens it only when a command draws,
// so that the runs that draw nothing never map Qt. The module holds the figures code and
// nothing of the headless libraries; it binds to the program's own copy of those (the
// program exports its symbols), so there is one of every static in the process.
//
// Both sides are built together from these headers; kFiguresModuleAbi still guards
// against a module of another build standing where the program looks. Raise it whenever
// this table or a type passed through it changes.
#include <cstdint>
#include <string>
#include <vector>

#include "figures/MapFigures.h"
#include "figures/ReportFigures.h"

namespace pelora::figures {

inline constexpr std::uint32_t kFiguresModuleAbi = 2;
inline constexpr const char* kFiguresModuleEntry = "PeloraFiguresModule";

struct FiguresModuleTable {
  std::uint32_t Abi;
  const char* Version;  // the build's version, as --version prints it
  HeatMapGrid (*WholeMapGrid)(const Map2D<float>& values, double cellSize);
  ValueRange (*ShownRange)(const HeatMapGrid& grid, bool fromZero);
  FigureFormat (*FigureFormatOf)(const std::string& path);
  void (*WriteHeatMap)(const std::string& path, const HeatMapFigure& figure, FigureFormat format,
                       FigureSize size);
  MPmapFigure (*MPmapFigureOf)(const AnalysisSettings& settings, const MosaicState& mosaic,
                               const ReferenceLibrary& library, const std::vector<MapCell>& cells);
  std::vector<std::uint8_t> (*EncodeMPmap)(const MPmapFigure& figure, FigureFormat format,
                                           FigureSize size, const std::string& shown);
  std::vector<std::string> (*WriteReportWithFigures)(
      const AnalysisSettings& settings, const MosaicState& mosaic, const ReferenceLibrary& library,
      AnalysisResults& analysis, const ParticleState& particles, const ProjectState& project,
      const SampleReport& report, const std::string& folder, const std::string& version);
};

using FiguresModuleEntry = const FiguresModuleTable* (*)();

}  // namespace pelora::figures
