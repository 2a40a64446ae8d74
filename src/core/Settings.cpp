// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include <cmath>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/Errors.h"

namespace pelora {

std::vector<std::uint8_t> SettingsToBytes(const AnalysisSettings& s) {
  ByteWriter w;
  w.U8(s.WidthOfArrayToCreateDerivatives);
  w.U8(s.SpectraOrderToShow);
  for (const auto& c : s.PearsonsCorrelationWeights)
    for (auto v : c) w.U8(v);
  for (const auto& c : s.CorrelationThresholds)
    for (auto v : c) w.F32(v);
  for (auto v : s.CO2boundaries) w.F32(v);
  for (auto v : s.NoiseBoundaries) w.F32(v);
  for (auto v : s.MaxSignalRange) w.F32(v);
  w.F32(s.NoiseToMaxSignal);
  for (bool b : {s.Include2ndDerivative, s.SuppressNegativeCorrelation, s.ExcludeCO2,
                 s.JoinParticlesInGroups, s.FillParticleBoundaries, s.MakeSP1whileConvert,
                 s.MakeSP2whileConvert})
    w.Bool(b);
  w.U8(s.IgnoreSmallMPs);
  w.F32(s.HeatMapBoundaryMinScore);
  w.F32(s.HeatMapBoundaryMaxScore);
  return w.Take();
}

AnalysisSettings SettingsFromBytes(const std::vector<std::uint8_t>& bytes,
                                   const std::string& fileName) {
  if (bytes.size() < kSettingsRecordSize)
    throw IoError(FileMessage(fileName, std::to_string(bytes.size()) +
                                            " bytes is less than the settings record of " +
                                            std::to_string(kSettingsRecordSize) + " bytes"));
  ByteReader r(bytes.data(), bytes.size(), fileName);
  // Each Single is checked as it is read, named by its field and byte offset.
  auto real = [&](const std::string& field) {
    const std::string where = "byte " + std::to_string(r.Pos()) + " (" + field + ")";
    return static_cast<float>(CheckFinite(r.F32(), fileName, where));
  };
  auto pair = [&](std::array<float, 2>& v, const std::string& field) {
    for (std::size_t k = 0; k < 2; ++k) v[k] = real(field + "[" + std::to_string(k) + "]");
  };
  AnalysisSettings s;
  s.WidthOfArrayToCreateDerivatives = r.U8();
  if (!DerivativeWidthValid(s.WidthOfArrayToCreateDerivatives))
    throw RangeError(FileMessage(fileName, "byte 0 (WidthOfArrayToCreateDerivatives): " +
                                               std::to_string(s.WidthOfArrayToCreateDerivatives) +
                                               " is not an odd number from 3 to 99"));
  s.SpectraOrderToShow = r.U8();
  for (auto& c : s.PearsonsCorrelationWeights)
    for (auto& v : c) v = r.U8();
  for (std::size_t c = 0; c < s.CorrelationThresholds.size(); ++c)
    pair(s.CorrelationThresholds[c], "CorrelationTresholds[" + std::to_string(c) + "]");
  pair(s.CO2boundaries, "CO2boundaries");
  pair(s.NoiseBoundaries, "NoiseBoundaries");
  pair(s.MaxSignalRange, "MaxSignalRange");
  s.NoiseToMaxSignal = real("NoiceToMaxSignal");
  for (bool* b : {&s.Include2ndDerivative, &s.SuppressNegativeCorrelation, &s.ExcludeCO2,
                  &s.JoinParticlesInGroups, &s.FillParticleBoundaries, &s.MakeSP1whileConvert,
                  &s.MakeSP2whileConvert})
    *b = r.Bool();
  s.IgnoreSmallMPs = r.U8();
  s.HeatMapBoundaryMinScore = real("HeatMapBoundaryMinScore");
  s.HeatMapBoundaryMaxScore = real("HeatMapBoundaryMaxScore");
  return s;
}

int DerivativeHalfWidth(int width) {
  return static_cast<int>(
      std::nearbyint((width - 1) / 2.0));  // default rounding mode: half to even
}

}  // namespace pelora
