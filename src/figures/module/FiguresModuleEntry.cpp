// SPDX-License-Identifier: GPL-3.0-or-later
// The one symbol the command line looks up in the figures module.
#include "PeloraVersion.h"
#include "figures/FiguresModuleAbi.h"

namespace {

const pelora::figures::FiguresModuleTable kTable = {
    pelora::figures::kFiguresModuleAbi,       PELORA_VERSION,
    &pelora::figures::WholeMapGrid,           &pelora::figures::ShownRange,
    &pelora::figures::FigureFormatOf,         &pelora::figures::WriteHeatMap,
    &pelora::figures::MPmapFigureOf,          &pelora::figures::EncodeMPmap,
    &pelora::figures::WriteReportWithFigures,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const pelora::figures::FiguresModuleTable*
PeloraFiguresModule() {
  return &kTable;
}
