// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/FieldLimit.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

namespace {
constexpr int kLowerLeft = 0, kLowerRight = 1, kUpperLeft = 2, kUpperRight = 3;
}

int FieldCornerDoubleClick(FieldCornerTable& t, int step, int x, int y, float resolution,
                           char sep) {
  const std::string xs = FormatFixed(static_cast<double>(x) * resolution, 0, sep);
  const std::string ys = FormatFixed(static_cast<double>(y) * resolution, 0, sep);
  if (step == 1) {
    t[kLowerLeft][0] = t[kUpperLeft][0] = xs;
    t[kUpperLeft][1] = t[kUpperRight][1] = ys;
    return 2;
  }
  t[kLowerLeft][1] = t[kLowerRight][1] = ys;
  t[kLowerRight][0] = t[kUpperRight][0] = xs;
  return 1;
}

void ApplyFieldLimit(const FormatSettings& format, const MosaicState& mosaic,
                     ParticleState& particles, const FieldCornerTable& table, bool limited) {
  if (!limited) {
    particles.FieldLimited = false;
    particles.FieldMask.Clear();
    return;
  }
  if (!(mosaic.FPAresolution > 0))
    throw RangeError("the pixel size is not known: load a mosaic first");
  static const char* rows[4] = {"Lower left", "Lower right", "Upper left", "Upper right"};
  std::array<double, 8> microns{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c)
      microns[static_cast<std::size_t>(r * 2 + c)] = ParseFloatStrict(
          table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], format.DecimalSeparator,
          std::string(rows[r]) + " corner " + (c == 0 ? "x" : "y"));
  SetFieldCorners(mosaic, particles, microns);
}

void SetFieldCorners(const MosaicState& mosaic, ParticleState& particles,
                     const std::array<double, 8>& microns) {
  if (!(mosaic.FPAresolution > 0))
    throw RangeError("the pixel size is not known: load a mosaic first");
  for (std::size_t i = 0; i < 4; ++i) {
    particles.FieldCornerX[i] = static_cast<float>(microns[i * 2] / mosaic.FPAresolution);
    particles.FieldCornerY[i] = static_cast<float>(microns[i * 2 + 1] / mosaic.FPAresolution);
  }
  particles.FieldLimited = true;
}

}  // namespace pelora
