// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/AnalysisWarnings.h"

namespace pelora {

std::vector<std::string> DerivativeWindowWarnings(const AnalysisSettings& settings,
                                                  const MosaicState& mosaic,
                                                  const ReferenceLibrary& library) {
  const int bands = mosaic.nWaveNo;
  const int window = settings.WidthOfArrayToCreateDerivatives;
  if (bands <= 0 || bands > window) return {};
  // Without weight on a derivative the constant derivatives change no score.
  bool derivativesWeighed = false;
  for (const auto& row : library.ProbWeights)
    derivativesWeighed = derivativesWeighed || row[1] != 0 || row[2] != 0;
  if (!derivativesWeighed) return {};
  return {"the tiles hold " + std::to_string(bands) +
          " bands, no more than the derivative window of " + std::to_string(window) +
          " points: every derivative is constant and correlates as 0; choose a narrower window "
          "in the options or give the raw spectra a weight"};
}

std::vector<std::string> AnalysisWarnings(const AnalysisSettings& settings,
                                          const MosaicState& mosaic,
                                          const ReferenceLibrary& library,
                                          const AnalysisResult& result) {
  std::vector<std::string> warnings = DerivativeWindowWarnings(settings, mosaic, library);
  for (std::uint32_t b : result.AllZero) {
    const std::string heading =
        b < library.RefSpec.size() ? library.RefSpec[b].Heading : std::string();
    warnings.push_back("every pixel scored 0 against reference " + std::to_string(b) + " '" +
                       heading + "': the analysis cannot find it with these ranges and weights");
  }
  return warnings;
}

}  // namespace pelora
