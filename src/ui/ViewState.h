// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

namespace pelora {

// What the windows show and where the user points: the desktop's own, kept beside the
// workspace it shows, never part of it.
struct ViewState {
  std::int32_t MapX = 0, MapY = 0;
  std::int32_t PrevMapX = 0, PrevMapY = 0;
  double SelectedWaveNo = 0;
  std::uint32_t SelRefSpec = 0;
  float MapOffset = 0;
  bool HeatMapShown = false, MPmapShown = false, SingleSpecShown = false;
  std::array<std::int32_t, 4> CrossHairBox{};
  bool CrossHairOverview = false;
  std::int32_t MPmapShownChoice = 0;  // "What to show" index of the last full MP map
};

}  // namespace pelora
