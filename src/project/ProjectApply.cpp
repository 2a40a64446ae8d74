#include "project/ProjectApply.h"

#include <algorithm>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "project/ProjectRelocation.h"

namespace pelora {

void ApplyProjectHead(Workspace& ws, const ProjectData& d) {
  const std::uint8_t orderToShow = ws.User.Settings.SpectraOrderToShow;
  ws.Mosaic.MachineType = d.MachineType;
  ws.Mosaic.FPAresolution = d.FPAresolution;
  SetFPAsize(ws.Mosaic, d.FPAsize);
  ws.Mosaic.SpecFPArawMode = d.SpecFPArawMode;
  ws.Mosaic.SpecFPAConvMode = d.SpecFPAConvMode;
  ws.User.Settings = d.Settings;
  ws.User.Settings.SpectraOrderToShow = orderToShow;
  ws.Library.SpecRefRawMode = d.SpecRefRawMode;
  ws.Library.SpecRefConvMode = d.SpecRefConvMode;
  ws.Mosaic.FPAtiles = d.FPAtiles;
  ws.Mosaic.nFPAtile = d.FPAtiles.empty() ? 0 : static_cast<std::uint32_t>(d.FPAtiles.size() - 1);
  ws.Library.RefSpecFile = d.RefSpecFile;
}

void ApplyProjectReferences(Workspace& ws, const ProjectData& d, const std::string& projectFile) {
  const std::uint32_t libraryCount = ws.Library.RefSpectraCount;
  // Probability file i belongs to reference i of the library; a library that holds
  // fewer references than the project analysed cannot be the one it was made with.
  if (d.RefSpectraCount > libraryCount)
    throw RangeError(FileMessage(projectFile, "names " + std::to_string(d.RefSpectraCount) +
                                                  " reference spectra but the library '" +
                                                  ws.Library.RefSpecFile + "' holds " +
                                                  std::to_string(libraryCount)));
  ws.Library.RefSpecChecked.assign(libraryCount, false);
  for (std::uint32_t i = 0; i < libraryCount && i < d.LinesAfterRefSpecFile.size(); ++i)
    ws.Library.RefSpecChecked[i] = d.LinesAfterRefSpecFile[i] == "true";
  // A checked reference is analysed from its probability file: one the list does not
  // name (or names with an empty line) would only be found missing much later.
  for (std::uint32_t i = 0; i < libraryCount; ++i) {
    if (!ws.Library.RefSpecChecked[i]) continue;
    if (i >= d.RefSpectraCount)
      throw RangeError(FileMessage(projectFile, "reference " + std::to_string(i + 1) +
                                                    " is checked, but RefSpectraCount " +
                                                    std::to_string(d.RefSpectraCount) +
                                                    " lists no probability file for it"));
    if (d.ProbFiles[i].empty())
      throw IoError(FileMessage(projectFile, "the probability file of the checked reference " +
                                                 std::to_string(i + 1) + " has an empty name"));
  }
  ws.Analysis.ProbFiles.assign(libraryCount, std::string());
  // The project brings back its analysis: as many references as it checked were analysed.
  ws.Analysis.AnalysedRefCount = static_cast<std::int32_t>(
      std::count(ws.Library.RefSpecChecked.begin(), ws.Library.RefSpecChecked.end(), true));

  ws.Mosaic.mTileMin = d.mTileMin;
  ws.Mosaic.nTileMin = d.nTileMin;
  ws.Mosaic.MosaicMaxM = d.MosaicMaxM;
  ws.Mosaic.MosaicMaxN = d.MosaicMaxN;
  ws.Library.RefSpectraCount = d.RefSpectraCount;
  ws.Library.ProbWeights = d.ProbWeights;
  for (std::uint32_t i = 0; i < d.RefSpectraCount; ++i) {
    std::string name = d.ProbFiles[i];
    // Files moved with the tiles are found beside them without a question.
    if (!FileExists(name) && !ws.Mosaic.NewTileDirectory.empty())
      name = JoinPath(ws.Mosaic.NewTileDirectory, FileNameOf(name));
    ws.Analysis.ProbFiles[i] = name;
  }
  ws.Library.UseAllSpectraRange = d.UseAllSpectraRange;
}

}  // namespace pelora
