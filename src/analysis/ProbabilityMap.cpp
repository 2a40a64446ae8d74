#include "analysis/ProbabilityMap.h"

#include <filesystem>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"

namespace pelora {

namespace {
bool WasChecked(const Workspace& ws, std::uint32_t ref) {
  return ref < ws.Library.RefSpecChecked.size() && ws.Library.RefSpecChecked[ref];
}
}  // namespace

bool LoadProb(Workspace& ws, std::uint32_t selected, std::size_t listCount) {
  ws.Analysis.ProbMapRefSpec = listCount == 0 ? 0 : selected;
  if (!WasChecked(ws, ws.Analysis.ProbMapRefSpec)) return false;
  LoadProbFile(ws, ws.Analysis.ProbMapRefSpec);
  return true;
}

std::vector<HeatMapPoint> ProbMapPoints(const Workspace& ws, std::uint32_t selected, bool& drawn) {
  std::vector<HeatMapPoint> points;
  drawn = WasChecked(ws, selected);
  if (!drawn) return points;
  const int f = ws.Mosaic.FPAsize;
  const long x0 = static_cast<long>(ws.Mosaic.ActiveMmin) * f,
             x1 = (static_cast<long>(ws.Mosaic.ActiveMmax) + 1) * f;
  const long y0 = static_cast<long>(ws.Mosaic.ActiveNmin) * f,
             y1 = (static_cast<long>(ws.Mosaic.ActiveNmax) + 1) * f;
  if (x1 > ws.Analysis.ProbMap.SizeX() || y1 > ws.Analysis.ProbMap.SizeY())
    throw RangeError("the active tiles reach beyond the probability map of " +
                     std::to_string(ws.Analysis.ProbMap.SizeX()) + " x " +
                     std::to_string(ws.Analysis.ProbMap.SizeY()) + " pixels");
  points.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
  for (long x = x0; x < x1; ++x)
    for (long y = y0; y < y1; ++y)
      points.push_back({static_cast<float>(x * static_cast<double>(ws.Mosaic.FPAresolution)),
                        ws.Analysis.ProbMap(x, y).meanProb,
                        static_cast<float>(y * static_cast<double>(ws.Mosaic.FPAresolution))});
  return points;
}

std::vector<std::string> DeleteUnsavedProbFiles(const Workspace& ws) {
  std::vector<std::string> deleted;
  if (!ws.Project.ProjectFileName.empty()) return deleted;
  for (const std::string& name : ws.Analysis.ProbFiles) {
    std::error_code ec;
    if (!name.empty() && FileExists(name) && std::filesystem::remove(name, ec))
      deleted.push_back(name);
  }
  return deleted;
}

}  // namespace pelora
