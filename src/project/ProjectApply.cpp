#include "project/ProjectApply.h"

#include <algorithm>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "project/ProjectRelocation.h"

namespace pelora {

void ApplyProjectHead(Workspace& ws, const ProjectData& d) {
  const std::uint8_t orderToShow = ws.Settings.SpectraOrderToShow;
  ws.MachineType = d.MachineType;
  ws.FPAresolution = d.FPAresolution;
  SetFPAsize(ws, d.FPAsize);
  ws.SpecFPArawMode = d.SpecFPArawMode;
  ws.SpecFPAConvMode = d.SpecFPAConvMode;
  ws.Settings = d.Settings;
  ws.Settings.SpectraOrderToShow = orderToShow;
  ws.SpecRefRawMode = d.SpecRefRawMode;
  ws.SpecRefConvMode = d.SpecRefConvMode;
  ws.FPAtiles = d.FPAtiles;
  ws.nFPAtile = d.FPAtiles.empty() ? 0 : static_cast<std::uint32_t>(d.FPAtiles.size() - 1);
  ws.RefSpecFile = d.RefSpecFile;
}

void ApplyProjectReferences(Workspace& ws, const ProjectData& d, const std::string& projectFile) {
  const std::uint32_t libraryCount = ws.RefSpectraCount;
  // Probability file i belongs to reference i of the library; a library that holds
  // fewer references than the project analysed cannot be the one it was made with.
  if (d.RefSpectraCount > libraryCount)
    throw RangeError(FileMessage(projectFile, "names " + std::to_string(d.RefSpectraCount) +
                                                  " reference spectra but the library '" +
                                                  ws.RefSpecFile + "' holds " +
                                                  std::to_string(libraryCount)));
  ws.RefSpecChecked.assign(libraryCount, false);
  for (std::uint32_t i = 0; i < libraryCount && i < d.LinesAfterRefSpecFile.size(); ++i)
    ws.RefSpecChecked[i] = d.LinesAfterRefSpecFile[i] == "true";
  // A checked reference is analysed from its probability file: one the list does not
  // name (or names with an empty line) would only be found missing much later.
  for (std::uint32_t i = 0; i < libraryCount; ++i) {
    if (!ws.RefSpecChecked[i]) continue;
    if (i >= d.RefSpectraCount)
      throw RangeError(FileMessage(projectFile, "reference " + std::to_string(i + 1) +
                                                    " is checked, but RefSpectraCount " +
                                                    std::to_string(d.RefSpectraCount) +
                                                    " lists no probability file for it"));
    if (d.ProbFiles[i].empty())
      throw IoError(FileMessage(projectFile, "the probability file of the checked reference " +
                                                 std::to_string(i + 1) + " has an empty name"));
  }
  ws.ProbFiles.assign(libraryCount, std::string());
  // The project brings back its analysis: as many references as it checked were analysed.
  ws.AnalysedRefCount = static_cast<std::int32_t>(
      std::count(ws.RefSpecChecked.begin(), ws.RefSpecChecked.end(), true));

  ws.mTileMin = d.mTileMin;
  ws.nTileMin = d.nTileMin;
  ws.MosaicMaxM = d.MosaicMaxM;
  ws.MosaicMaxN = d.MosaicMaxN;
  ws.RefSpectraCount = d.RefSpectraCount;
  ws.ProbWeights = d.ProbWeights;
  for (std::uint32_t i = 0; i < d.RefSpectraCount; ++i) {
    std::string name = d.ProbFiles[i];
    // Files moved with the tiles are found beside them without a question.
    if (!FileExists(name) && !ws.NewTileDirectory.empty())
      name = JoinPath(ws.NewTileDirectory, FileNameOf(name));
    ws.ProbFiles[i] = name;
  }
  ws.UseAllSpectraRange = d.UseAllSpectraRange;
}

}  // namespace pelora
