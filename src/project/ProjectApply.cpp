// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectApply.h"

#include <algorithm>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "project/ProjectRelocation.h"

namespace pelora {

void ApplyProjectHead(AnalysisSettings& settings, MosaicState& mosaic, ReferenceLibrary& library,
                      const ProjectData& d) {
  const std::uint8_t orderToShow = settings.SpectraOrderToShow;
  mosaic.MachineType = d.MachineType;
  mosaic.FPAresolution = d.FPAresolution;
  SetFPAsize(mosaic, d.FPAsize);
  mosaic.SpecFPArawMode = d.SpecFPArawMode;
  mosaic.SpecFPAConvMode = d.SpecFPAConvMode;
  settings = d.Settings;
  settings.SpectraOrderToShow = orderToShow;
  library.SpecRefRawMode = d.SpecRefRawMode;
  library.SpecRefConvMode = d.SpecRefConvMode;
  mosaic.FPAtiles = d.FPAtiles;
  mosaic.nFPAtile = d.FPAtiles.empty() ? 0 : static_cast<std::uint32_t>(d.FPAtiles.size() - 1);
  library.RefSpecFile = d.RefSpecFile;
}

void ApplyProjectReferences(MosaicState& mosaic, ReferenceLibrary& library,
                            AnalysisResults& analysis, const ProjectData& d,
                            const std::string& projectFile) {
  const std::uint32_t libraryCount = library.RefSpectraCount;
  // Probability file i belongs to reference i of the library; a library that holds
  // fewer references than the project analysed cannot be the one it was made with.
  if (d.RefSpectraCount > libraryCount)
    throw RangeError(FileMessage(projectFile, "names " + std::to_string(d.RefSpectraCount) +
                                                  " reference spectra but the library '" +
                                                  library.RefSpecFile + "' holds " +
                                                  std::to_string(libraryCount)));
  library.RefSpecChecked.assign(libraryCount, false);
  for (std::uint32_t i = 0; i < libraryCount && i < d.LinesAfterRefSpecFile.size(); ++i)
    library.RefSpecChecked[i] = d.LinesAfterRefSpecFile[i] == "true";
  // A checked reference is analysed from its probability file: one the list does not
  // name (or names with an empty line) would only be found missing much later.
  for (std::uint32_t i = 0; i < libraryCount; ++i) {
    if (!library.RefSpecChecked[i]) continue;
    if (i >= d.RefSpectraCount)
      throw RangeError(FileMessage(projectFile, "reference " + std::to_string(i + 1) +
                                                    " is checked, but RefSpectraCount " +
                                                    std::to_string(d.RefSpectraCount) +
                                                    " lists no probability file for it"));
    if (d.ProbFiles[i].empty())
      throw IoError(FileMessage(projectFile, "the probability file of the checked reference " +
                                                 std::to_string(i + 1) + " has an empty name"));
  }
  analysis.ProbFiles.assign(libraryCount, std::string());
  // The project brings back its analysis: as many references as it checked were analysed.
  analysis.AnalysedRefCount = static_cast<std::int32_t>(
      std::count(library.RefSpecChecked.begin(), library.RefSpecChecked.end(), true));

  mosaic.mTileMin = d.mTileMin;
  mosaic.nTileMin = d.nTileMin;
  mosaic.MosaicMaxM = d.MosaicMaxM;
  mosaic.MosaicMaxN = d.MosaicMaxN;
  library.RefSpectraCount = d.RefSpectraCount;
  library.ProbWeights = d.ProbWeights;
  for (std::uint32_t i = 0; i < d.RefSpectraCount; ++i) {
    std::string name = d.ProbFiles[i];
    // Files moved with the tiles are found beside them without a question.
    if (!FileExists(name) && !mosaic.NewTileDirectory.empty())
      name = JoinPath(mosaic.NewTileDirectory, FileNameOf(name));
    analysis.ProbFiles[i] = name;
  }
  library.UseAllSpectraRange = d.UseAllSpectraRange;
}

}  // namespace pelora
