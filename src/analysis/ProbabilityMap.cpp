// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ProbabilityMap.h"

#include <filesystem>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/platform/Platform.h"

namespace pelora {

namespace {
bool WasChecked(const ReferenceLibrary& library, std::uint32_t ref) {
  return ref < library.RefSpecChecked.size() && library.RefSpecChecked[ref];
}
}  // namespace

bool LoadProb(const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
              std::uint32_t selected, std::size_t listCount) {
  analysis.ProbMapRefSpec = listCount == 0 ? 0 : selected;
  if (!WasChecked(library, analysis.ProbMapRefSpec)) return false;
  LoadProbFile(mosaic, analysis, analysis.ProbMapRefSpec);
  return true;
}

std::vector<HeatMapPoint> ProbMapPoints(const MosaicState& mosaic, const ReferenceLibrary& library,
                                        const AnalysisResults& analysis, std::uint32_t selected,
                                        bool& drawn) {
  std::vector<HeatMapPoint> points;
  drawn = WasChecked(library, selected);
  if (!drawn) return points;
  const int f = mosaic.FPAsize;
  const long x0 = static_cast<long>(mosaic.ActiveMmin) * f,
             x1 = (static_cast<long>(mosaic.ActiveMmax) + 1) * f;
  const long y0 = static_cast<long>(mosaic.ActiveNmin) * f,
             y1 = (static_cast<long>(mosaic.ActiveNmax) + 1) * f;
  if (x1 > analysis.ProbMap.SizeX() || y1 > analysis.ProbMap.SizeY())
    throw RangeError("the active tiles reach beyond the probability map of " +
                     std::to_string(analysis.ProbMap.SizeX()) + " x " +
                     std::to_string(analysis.ProbMap.SizeY()) + " pixels");
  points.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
  for (long x = x0; x < x1; ++x)
    for (long y = y0; y < y1; ++y)
      points.push_back({static_cast<float>(x * static_cast<double>(mosaic.FPAresolution)),
                        analysis.ProbMap(x, y).meanProb,
                        static_cast<float>(y * static_cast<double>(mosaic.FPAresolution))});
  return points;
}

std::vector<std::string> DeleteUnsavedProbFiles(const AnalysisResults& analysis,
                                                const ProjectState& project) {
  std::vector<std::string> deleted;
  if (!project.ProjectFileName.empty()) return deleted;
  for (const std::string& name : analysis.ProbFiles) {
    std::error_code ec;
    if (!name.empty() && FileExists(name) &&
        std::filesystem::remove(platform::PathFromUtf8(name), ec))
      deleted.push_back(name);
  }
  return deleted;
}

}  // namespace pelora
