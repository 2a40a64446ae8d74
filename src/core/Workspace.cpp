#include "core/Workspace.h"

#include "core/DefaultsFile.h"

namespace pelora {

void SetFPAsize(Workspace& ws, int size) {
  if (size < 0 || size > 255)
    throw RangeError("FPA size " + std::to_string(size) + " is outside 0 to 255");
  ws.FPAsize = static_cast<std::uint8_t>(size);
  ws.FPAis16 = size == 16;
  ws.FPAis32 = size == 32;
  ws.FPAis64 = size == 64;
  ws.FPAis128 = size == 128;
}

int SmallestFPAsizeHolding(int ni, int nj) {
  for (int size : {16, 32, 64, 128})
    if (ni <= size && nj <= size) return size;
  return 0;
}

bool FPAsizeValid(const Workspace& ws) {
  return ws.FPAis16 || ws.FPAis32 || ws.FPAis64 || ws.FPAis128;
}

void ClearTileCubes(Workspace& ws) {
  ws.CubeSPE.Clear();
}

void ClearDerivativeCubes(Workspace& ws) {
  ws.CubeSP1.Clear();
  ws.CubeSP2.Clear();
}

void SetBoundaries(Workspace& ws) {
  auto& s = ws.Settings;
  if (ws.SpecFPAConvMode == "A" || ws.SpecFPAConvMode == "T") {
    s.HeatMapBoundaryMaxScore = 1;
    s.HeatMapBoundaryMinScore = 0;
  } else if (ws.SpecFPAConvMode == "%T") {
    s.HeatMapBoundaryMaxScore = 100;
    s.HeatMapBoundaryMinScore = 0;
  }
  if (s.HeatMapBoundaryMaxScore == 0 && s.HeatMapBoundaryMinScore == 0) {
    s.HeatMapBoundaryMaxScore = 1;
    s.HeatMapBoundaryMinScore = 0;
  }
  KeepDefaultsFile(ws);
}

}  // namespace pelora
