// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis and display settings. Their byte image (100 bytes, little-endian,
// fields back to back) is the user defaults file; the project file keeps the same
// values as text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelora {

struct AnalysisSettings {
  std::uint8_t WidthOfArrayToCreateDerivatives = 9;
  std::uint8_t SpectraOrderToShow = 2;
  // [0 raw, 1 first, 2 second][row 0..1]
  std::array<std::array<std::uint8_t, 2>, 3> PearsonsCorrelationWeights{{{0, 0}, {1, 1}, {1, 1}}};
  // [column 0..5: r and slope for raw, first, second][row 0..1]
  std::array<std::array<float, 2>, 6> CorrelationThresholds{
      {{0.1f, 0.1f}, {0.f, 0.f}, {0.1f, 0.1f}, {0.f, 0.f}, {0.1f, 0.1f}, {0.f, 0.f}}};
  std::array<float, 2> CO2boundaries{2250.f, 2450.f};
  std::array<float, 2> NoiseBoundaries{2100.f, 2210.f};
  std::array<float, 2> MaxSignalRange{950.f, 3600.f};
  float NoiseToMaxSignal = 3.f;
  bool Include2ndDerivative = true;
  bool SuppressNegativeCorrelation = true;
  bool ExcludeCO2 = true;
  bool JoinParticlesInGroups = true;
  bool FillParticleBoundaries = true;
  bool MakeSP1whileConvert = false;
  bool MakeSP2whileConvert = false;
  std::uint8_t IgnoreSmallMPs = 2;
  float HeatMapBoundaryMinScore = 0.f;
  float HeatMapBoundaryMaxScore = 1.f;

  bool operator==(const AnalysisSettings&) const = default;
};

constexpr std::size_t kSettingsRecordSize = 100;

std::vector<std::uint8_t> SettingsToBytes(const AnalysisSettings& s);
// Throws IoError when fewer than 100 bytes are given, RangeError naming the field and its
// byte for a value outside its sound range (a Single that is not finite, a derivative
// width that is not odd from 3 to 99).
AnalysisSettings SettingsFromBytes(const std::vector<std::uint8_t>& bytes,
                                   const std::string& fileName);

// The derivative window takes an odd number of points, 3 to 99, centred on each point.
constexpr bool DerivativeWidthValid(int width) {
  return width >= 3 && width <= 99 && width % 2 == 1;
}

// Half width of the derivative window: (N - 1) / 2 rounded half to even.
int DerivativeHalfWidth(int width);

}  // namespace pelora
