// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window would keep of the cursor and the MP map's view, for tests of the headless
// functions that take those values from their caller.
#include <array>
#include <cstdint>

namespace pelora::test {

struct TestView {
  std::int32_t MapX = 0, MapY = 0;
  float MapOffset = 0;
  double SelectedWaveNo = 0;
  std::uint32_t SelRefSpec = 0;
  bool MPmapShown = false;
  std::int32_t MPmapShownChoice = 0;
  std::array<std::int32_t, 4> CrossHairBox{};
  bool CrossHairOverview = false;
};

}  // namespace pelora::test
