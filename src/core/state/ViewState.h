#pragma once
#include <array>
#include <cstdint>

namespace pelora {

// What the windows show and where the user points.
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
  bool MPtableShown = false;
  std::int32_t MPtableShownChoice = 0;
  // 0 while the field limit dialog is closed; else the corner set the next double click fills.
  std::uint8_t FieldCornerStep = 0;
  std::int32_t MPtableLastRow = 0;
  // Both must be set for a table row selection to act: [0] cleared while the MP map moves
  // the table's selection, [1] while the table is being filled.
  std::array<bool, 2> MPtableSelectEnabled{true, true};
};

}  // namespace pelora
