// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-pixel input of the external recognition pipeline: for every map pixel
// the checked reference with the best raw-spectrum r² and the one with the best
// first-derivative r², both over the first wavenumber range.
#include <string>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Writes the export to `path` from the probability files of the last analysis.
// Returns false (and writes nothing) when "Abort process" was pressed; IoError
// naming the probability file when one is missing or short.
bool WritePipelineExport(const MosaicState& mosaic, const ReferenceLibrary& library,
                         const AnalysisResults& analysis, const ProcessControl& process, Host& host,
                         const std::string& path);

// "Save to KOL pipeline": asks for the file, then WritePipelineExport.
// The dialog proposes "<project>-pipeline.csv" beside the project.
void ChooseAndWritePipelineExport(const MosaicState& mosaic, const ReferenceLibrary& library,
                                  const AnalysisResults& analysis, const ProjectState& project,
                                  const ProcessControl& process, Host& host);

}  // namespace pelora
