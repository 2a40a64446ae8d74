#include "library/RefSpecEditing.h"

#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "library/RefSpecDerivatives.h"
#include "library/RefSpecFile.h"
#include "library/RefSpecValues.h"

namespace pelora {

RefSpecParameterGrid BuildRefSpecParameterGrid(const Workspace& ws) {
  RefSpecParameterGrid grid;
  grid.Columns.push_back({"", "1st probability threshold", "2nd probability threshold",
                          "3rd probability threshold", "MP or natural material",
                          "Material density"});
  if (!ws.Library.RefSpecLoaded) return grid;
  char sep = ws.User.Format.DecimalSeparator;
  for (const auto& ref : ws.Library.RefSpec)
    grid.Columns.push_back({ref.Heading, FormatFixed(ref.t[0], 2, sep),
                            FormatFixed(ref.t[1], 2, sep), FormatFixed(ref.t[2], 2, sep),
                            ref.MP ? "MP" : "Natural", FormatFixed(ref.Density, 2, sep)});
  return grid;
}

void CopyFirstThresholdsToAll(RefSpecParameterGrid& grid) {
  if (grid.Columns.size() < 3) return;
  for (std::size_t i = 2; i < grid.Columns.size(); ++i)
    for (int row = 1; row <= 3; ++row) grid.Columns[i][row] = grid.Columns[1][row];
}

void ApplyRefSpecParameterGrid(Workspace& ws, const RefSpecParameterGrid& grid) {
  if (!ws.Library.RefSpecLoaded) return;
  std::size_t n =
      std::min(ws.Library.RefSpec.size(), grid.Columns.size() > 0 ? grid.Columns.size() - 1 : 0);
  char sep = ws.User.Format.DecimalSeparator;
  struct Edit {
    std::string heading;
    std::array<float, 3> t;
    bool mp;
    float density;
  };
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& col = grid.Columns[i + 1];
    Edit e{CutChars(col[0], 70), {}, ToLower(Trim(col[4])) == "mp", ws.Library.RefSpec[i].Density};
    // Only what the analyst changed is held to the edit's rules: a name or a threshold
    // that came with the file stays as the file has it.
    if (e.heading != ws.Library.RefSpec[i].Heading)
      CheckRefSpecName(e.heading, "name of reference " + std::to_string(i));
    for (int k = 0; k < 3; ++k) {
      const std::string what =
          "threshold " + std::to_string(k + 1) + " of '" + ws.Library.RefSpec[i].Heading + "'";
      const double v = ParseFloatStrict(col[k + 1], sep, what);
      const bool asShown = Trim(col[k + 1]) == FormatFixed(ws.Library.RefSpec[i].t[k], 2, sep);
      e.t[k] = asShown && std::isfinite(v) ? static_cast<float>(v)
                                           : CheckedRefSpecThreshold(v, col[k + 1], what);
    }
    // A grid of an older layout has no density row; the density then stays.
    if (!col[5].empty()) {
      const std::string what = "density of '" + ws.Library.RefSpec[i].Heading + "'";
      const double d = ParseFloatStrict(col[5], sep, what);
      if (!(d >= 0) || !std::isfinite(d))
        throw ConvertError("the " + what + " is " + col[5] + "; a density must be 0 or more");
      e.density = static_cast<float>(d);
    }
    edits.push_back(e);
  }
  for (std::size_t i = 0; i < n; ++i) {
    ws.Library.RefSpec[i].Heading = edits[i].heading;
    ws.Library.RefSpec[i].t = edits[i].t;
    ws.Library.RefSpec[i].MP = edits[i].mp;
    ws.Library.RefSpec[i].Density = edits[i].density;
  }
}

void SetRefSpecParameter(Workspace& ws, Host& host, const std::string& assignment) {
  const std::size_t colon = assignment.find(':');
  const std::size_t eq = assignment.find('=', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || eq == std::string::npos)
    throw ConvertError("'" + assignment + "' is not REF:KEY=VALUE");
  const std::string ref = assignment.substr(0, colon);
  const std::string key = ToLower(Trim(assignment.substr(colon + 1, eq - colon - 1)));
  const std::string value = assignment.substr(eq + 1);
  if (!ws.Library.RefSpecLoaded) throw ConvertError("no reference library is loaded to edit");
  std::size_t index = ws.Library.RefSpec.size();
  for (std::size_t k = 0; k < ws.Library.RefSpec.size(); ++k)
    if (ws.Library.RefSpec[k].Heading == ref) {
      index = k;
      break;
    }
  if (index == ws.Library.RefSpec.size()) {
    auto n = TryParseInt(ref);
    if (!n || *n < 0 || static_cast<std::size_t>(*n) >= ws.Library.RefSpec.size())
      throw ConvertError("'" + ref + "' names no reference (an index from 0 to " +
                         std::to_string(ws.Library.RefSpec.size() - 1) + " or a reference's name)");
    index = static_cast<std::size_t>(*n);
  }
  static const char* keys[] = {"name", "t1", "t2", "t3", "category", "density"};
  int row = -1;
  for (int r = 0; r < 6; ++r)
    if (key == keys[r]) row = r;
  if (row < 0)
    throw ConvertError("'" + key + "' is no parameter: name, t1, t2, t3, category or density");
  // Only this cell: a round trip through the grid's two-decimal texts would round
  // every other reference's thresholds.
  RefSpecType& r = ws.Library.RefSpec[index];
  const std::string what = keys[row] + std::string(" of '") + r.Heading + "'";
  if (row == 0) {
    const std::string name = CutChars(value, 70);
    CheckRefSpecName(name, "new name of '" + r.Heading + "'");
    for (std::size_t k = 0; k < ws.Library.RefSpec.size(); ++k)
      if (k != index && ws.Library.RefSpec[k].Heading == name)
        host.Message("warning: reference " + std::to_string(index) + " is named '" + name +
                     "' like reference " + std::to_string(k) +
                     "; a later --set by this name edits the first of them");
    r.Heading = name;
  } else if (row == 4) {
    r.MP = ParseRefSpecCategory(value, what);
  } else {
    const double v = ParseFloatStrict(value, ws.User.Format.DecimalSeparator, what);
    if (row == 5 && (!(v >= 0) || !std::isfinite(v)))
      throw ConvertError("the " + what + " is " + value + "; a density must be 0 or more");
    if (row == 5)
      r.Density = static_cast<float>(v);
    else
      r.t[row - 1] = CheckedRefSpecThreshold(v, value, what);
  }
}

void AddMapSpecToRefSpecClick(Workspace& ws) {
  if (ws.Library.RefSpectraCount == 0)
    throw RefusedError("Please choose a reference spectrum file before conducting this operation");
  if (ws.Mosaic.nFPAtile >= ws.Mosaic.FPAtiles.size() || ws.Tile.CubeSPE.Bands() == 0)
    throw RangeError("no tile is in memory to take the map spectrum from");
  const TileType& tile = ws.Mosaic.FPAtiles[ws.Mosaic.nFPAtile];
  int tileI = ws.View.MapX - tile.iZero;
  int tileJ = ws.View.MapY - tile.jZero;
  int edge = ws.Tile.CubeSPE.Edge();
  if (tileI < 0 || tileJ < 0 || tileI >= edge || tileJ >= edge)
    throw RangeError("the map pixel [" + std::to_string(ws.View.MapX) + "," +
                     std::to_string(ws.View.MapY) + "] is not in the tile in memory");
  std::size_t bands = std::min<std::size_t>(ws.Tile.CubeSPE.Bands(), ws.Mosaic.WaveNo.size());

  // Everything is read before the library grows, so a failure adds nothing.
  RefSpecType ref;
  ref.Heading = "Map spectrum";
  ref.WaveNoCount = static_cast<std::uint16_t>(bands);
  ref.WaveNoR.assign(ws.Mosaic.WaveNo.begin(),
                     ws.Mosaic.WaveNo.begin() + static_cast<std::ptrdiff_t>(bands));
  ref.wR.assign(bands, {0.f, 0.f, 0.f});
  for (std::size_t b = 0; b < bands; ++b)
    ref.wR[b][0] = ws.Tile.CubeSPE.At(static_cast<int>(b), tileI, tileJ);
  if (bands > 0) {
    ref.wLow = ref.WaveNoR.front();
    ref.wHigh = ref.WaveNoR.back();
  }

  ws.Tile.TileI = tileI;
  ws.Tile.TileJ = tileJ;
  ws.Library.RefSpec.push_back(std::move(ref));
  ws.Library.RefSpectraCount = static_cast<std::uint32_t>(ws.Library.RefSpec.size());
  ws.Library.RefSpecChecked.resize(ws.Library.RefSpectraCount, false);
  ws.Library.RefSpecChecked.back() = true;
  ws.View.SelRefSpec = ws.Library.RefSpectraCount - 1;
  MakeRefSpecDerivatives(ws, ws.Library.RefSpec.size() - 1);
}

}  // namespace pelora
