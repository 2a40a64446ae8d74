// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecDerivatives.h"

#include <algorithm>

#include "core/Errors.h"
#include "tiles/Derivatives.h"

namespace pelora {

namespace {

// Order 1 from the spectrum, order 2 from the first derivative. A reference shorter
// than the window has no centre: its derivative stays 0.
void DeriveReference(RefSpecType& ref, int order, int width) {
  std::size_t n = std::min(ref.WaveNoR.size(), ref.wR.size());
  std::vector<float> y(n), out(n, 0.f);
  for (std::size_t k = 0; k < n; ++k) y[k] = ref.wR[k][order - 1];
  if (n >= static_cast<std::size_t>(width))
    DerivativeOfSeries(ref.WaveNoR.data(), y.data(), static_cast<int>(n), width, out.data());
  for (std::size_t k = 0; k < n; ++k) ref.wR[k][order] = out[k];
}

}  // namespace

void MakeRefSpecDerivatives(std::vector<RefSpecType>& refs, std::size_t index, int width,
                            bool include2nd) {
  CheckDerivativeWidth(width);
  if (index >= refs.size())
    throw RangeError("reference " + std::to_string(index) + " is not in a library of " +
                     std::to_string(refs.size()));
  DeriveReference(refs[index], 1, width);
  // The second derivative of every reference, so that after the last call each
  // reference has both, whichever was added last.
  if (include2nd)
    for (auto& ref : refs) DeriveReference(ref, 2, width);
}

void MakeRefSpecDerivatives(const AnalysisSettings& settings, ReferenceLibrary& library,
                            std::size_t index) {
  MakeRefSpecDerivatives(library.RefSpec, index, settings.WidthOfArrayToCreateDerivatives,
                         settings.Include2ndDerivative);
}

}  // namespace pelora
