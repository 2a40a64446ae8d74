#include "library/RefSpecEditing.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "library/RefSpecDerivatives.h"
#include "library/RefSpecFile.h"

namespace pelora {

RefSpecParameterGrid ShowRefSpecFormShow(const Workspace& ws) {
  RefSpecParameterGrid grid;
  grid.Columns.push_back({"", "1st probability threshold", "2nd probability threshold",
                          "3rd probability threshold", "MP or natural material"});
  if (!ws.RefSpecLoaded) return grid;
  char sep = ws.Format.DecimalSeparator;
  for (const auto& ref : ws.RefSpec)
    grid.Columns.push_back({ref.Heading, FormatFixed(ref.t[0], 2, sep),
                            FormatFixed(ref.t[1], 2, sep), FormatFixed(ref.t[2], 2, sep),
                            ref.MP ? "MP" : "Natural"});
  return grid;
}

void ShowRefSpecBitBtn1Click(RefSpecParameterGrid& grid) {
  if (grid.Columns.size() < 3) return;
  for (std::size_t i = 2; i < grid.Columns.size(); ++i)
    for (int row = 1; row <= 3; ++row) grid.Columns[i][row] = grid.Columns[1][row];
}

void ShowRefSpecOKBitBtnClick(Workspace& ws, const RefSpecParameterGrid& grid) {
  if (!ws.RefSpecLoaded) return;
  std::size_t n =
      std::min(ws.RefSpec.size(), grid.Columns.size() > 0 ? grid.Columns.size() - 1 : 0);
  char sep = ws.Format.DecimalSeparator;
  struct Edit {
    std::string heading;
    std::array<float, 3> t;
    bool mp;
  };
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& col = grid.Columns[i + 1];
    Edit e{CutChars(col[0], 70), {}, ToLower(Trim(col[4])) == "mp"};
    for (int k = 0; k < 3; ++k)
      e.t[k] = static_cast<float>(ParseFloatStrict(
          col[k + 1], sep,
          "threshold " + std::to_string(k + 1) + " of '" + ws.RefSpec[i].Heading + "'"));
    edits.push_back(e);
  }
  for (std::size_t i = 0; i < n; ++i) {
    ws.RefSpec[i].Heading = edits[i].heading;
    ws.RefSpec[i].t = edits[i].t;
    ws.RefSpec[i].MP = edits[i].mp;
  }
}

bool AddMapSpecToRefSpecClick(Workspace& ws, Host& host) {
  if (ws.RefSpectraCount == 0) {
    host.Message("Please chose a reference spectrum file before conducting this operation");
    return false;
  }
  if (ws.nFPAtile >= ws.FPAtiles.size() || ws.CubeSPE.Bands() == 0)
    throw RangeError("no tile is in memory to take the map spectrum from");
  const TileType& tile = ws.FPAtiles[ws.nFPAtile];
  int tileI = ws.MapX - tile.iZero;
  int tileJ = ws.MapY - tile.jZero;
  int edge = ws.CubeSPE.Edge();
  if (tileI < 0 || tileJ < 0 || tileI >= edge || tileJ >= edge)
    throw RangeError("the map pixel [" + std::to_string(ws.MapX) + "," + std::to_string(ws.MapY) +
                     "] is not in the tile in memory");
  std::size_t bands = std::min<std::size_t>(ws.CubeSPE.Bands(), ws.WaveNo.size());

  // Everything is read before the library grows, so a failure adds nothing.
  RefSpecType ref;
  ref.Heading = "Map spectrum";
  ref.WaveNoCount = static_cast<std::uint16_t>(bands);
  ref.WaveNoR.assign(ws.WaveNo.begin(), ws.WaveNo.begin() + static_cast<std::ptrdiff_t>(bands));
  ref.wR.assign(bands, {0.f, 0.f, 0.f});
  for (std::size_t b = 0; b < bands; ++b)
    ref.wR[b][0] = ws.CubeSPE.At(static_cast<int>(b), tileI, tileJ);
  if (bands > 0) {
    ref.wLow = ref.WaveNoR.front();
    ref.wHigh = ref.WaveNoR.back();
  }

  ws.TileI = tileI;
  ws.TileJ = tileJ;
  ws.RefSpec.push_back(std::move(ref));
  ws.RefSpectraCount = static_cast<std::uint32_t>(ws.RefSpec.size());
  ws.RefSpecChecked.resize(ws.RefSpectraCount, false);
  ws.RefSpecChecked.back() = true;
  ws.SelRefSpec = ws.RefSpectraCount - 1;
  MakeRefSpecDerivatives(ws, ws.RefSpec.size() - 1);
  return true;
}

}  // namespace pelora
