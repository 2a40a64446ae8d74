// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecEditing.h"

#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "library/RefSpecDerivatives.h"
#include "library/RefSpecFile.h"
#include "library/RefSpecValues.h"

namespace pelora {

RefSpecParameterGrid BuildRefSpecParameterGrid(const FormatSettings& format,
                                               const ReferenceLibrary& library) {
  RefSpecParameterGrid grid;
  grid.Columns.push_back({"", "1st probability threshold", "2nd probability threshold",
                          "3rd probability threshold", "MP or natural material",
                          "Material density"});
  if (!library.RefSpecLoaded) return grid;
  char sep = format.DecimalSeparator;
  for (const auto& ref : library.RefSpec)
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

void ApplyRefSpecParameterGrid(const FormatSettings& format, ReferenceLibrary& library,
                               const RefSpecParameterGrid& grid) {
  if (!library.RefSpecLoaded) return;
  std::size_t n =
      std::min(library.RefSpec.size(), grid.Columns.size() > 0 ? grid.Columns.size() - 1 : 0);
  char sep = format.DecimalSeparator;
  struct Edit {
    std::string heading;
    std::array<float, 3> t;
    bool mp;
    float density;
  };
  std::vector<Edit> edits;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& col = grid.Columns[i + 1];
    Edit e{CutChars(col[0], 70), {}, ToLower(Trim(col[4])) == "mp", library.RefSpec[i].Density};
    // Only what the analyst changed is held to the edit's rules: a name or a threshold
    // that came with the file stays as the file has it.
    if (e.heading != library.RefSpec[i].Heading)
      CheckRefSpecName(e.heading, "name of reference " + std::to_string(i));
    for (int k = 0; k < 3; ++k) {
      const std::string what =
          "threshold " + std::to_string(k + 1) + " of '" + library.RefSpec[i].Heading + "'";
      const double v = ParseFloatStrict(col[k + 1], sep, what);
      const bool asShown = Trim(col[k + 1]) == FormatFixed(library.RefSpec[i].t[k], 2, sep);
      e.t[k] = asShown && std::isfinite(v) ? static_cast<float>(v)
                                           : CheckedRefSpecThreshold(v, col[k + 1], what);
    }
    // A grid of an older layout has no density row; the density then stays.
    if (!col[5].empty()) {
      const std::string what = "density of '" + library.RefSpec[i].Heading + "'";
      const double d = ParseFloatStrict(col[5], sep, what);
      if (!(d >= 0) || !std::isfinite(d))
        throw ConvertError("the " + what + " is " + col[5] + "; a density must be 0 or more");
      e.density = static_cast<float>(d);
    }
    edits.push_back(e);
  }
  for (std::size_t i = 0; i < n; ++i) {
    library.RefSpec[i].Heading = edits[i].heading;
    library.RefSpec[i].t = edits[i].t;
    library.RefSpec[i].MP = edits[i].mp;
    library.RefSpec[i].Density = edits[i].density;
  }
}

void SetRefSpecParameter(const FormatSettings& format, ReferenceLibrary& library, Host& host,
                         const std::string& assignment) {
  const std::size_t colon = assignment.find(':');
  const std::size_t eq = assignment.find('=', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || eq == std::string::npos)
    throw ConvertError("'" + assignment + "' is not REF:KEY=VALUE");
  const std::string ref = assignment.substr(0, colon);
  const std::string key = ToLower(Trim(assignment.substr(colon + 1, eq - colon - 1)));
  const std::string value = assignment.substr(eq + 1);
  if (!library.RefSpecLoaded) throw ConvertError("no reference library is loaded to edit");
  std::size_t index = library.RefSpec.size();
  for (std::size_t k = 0; k < library.RefSpec.size(); ++k)
    if (library.RefSpec[k].Heading == ref) {
      index = k;
      break;
    }
  if (index == library.RefSpec.size()) {
    auto n = TryParseInt(ref);
    if (!n || *n < 0 || static_cast<std::size_t>(*n) >= library.RefSpec.size())
      throw ConvertError("'" + ref + "' names no reference (an index from 0 to " +
                         std::to_string(library.RefSpec.size() - 1) + " or a reference's name)");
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
  RefSpecType& r = library.RefSpec[index];
  const std::string what = keys[row] + std::string(" of '") + r.Heading + "'";
  if (row == 0) {
    const std::string name = CutChars(value, 70);
    CheckRefSpecName(name, "new name of '" + r.Heading + "'");
    for (std::size_t k = 0; k < library.RefSpec.size(); ++k)
      if (k != index && library.RefSpec[k].Heading == name)
        host.Message("warning: reference " + std::to_string(index) + " is named '" + name +
                     "' like reference " + std::to_string(k) +
                     "; a later --set by this name edits the first of them");
    r.Heading = name;
  } else if (row == 4) {
    r.MP = ParseRefSpecCategory(value, what);
  } else {
    const double v = ParseFloatStrict(value, format.DecimalSeparator, what);
    if (row == 5 && (!(v >= 0) || !std::isfinite(v)))
      throw ConvertError("the " + what + " is " + value + "; a density must be 0 or more");
    if (row == 5)
      r.Density = static_cast<float>(v);
    else
      r.t[row - 1] = CheckedRefSpecThreshold(v, value, what);
  }
}

std::uint32_t AddMapSpecToRefSpecClick(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       LoadedTile& tile, ReferenceLibrary& library, int mapX,
                                       int mapY) {
  if (library.RefSpectraCount == 0)
    throw RefusedError("Please choose a reference spectrum file before conducting this operation");
  if (mosaic.nFPAtile >= mosaic.FPAtiles.size() || tile.CubeSPE.Bands() == 0)
    throw RangeError("no tile is in memory to take the map spectrum from");
  const TileType& inMemory = mosaic.FPAtiles[mosaic.nFPAtile];
  int tileI = mapX - inMemory.iZero;
  int tileJ = mapY - inMemory.jZero;
  int edge = tile.CubeSPE.Edge();
  if (tileI < 0 || tileJ < 0 || tileI >= edge || tileJ >= edge)
    throw RangeError("the map pixel [" + std::to_string(mapX) + "," + std::to_string(mapY) +
                     "] is not in the tile in memory");
  std::size_t bands = std::min<std::size_t>(tile.CubeSPE.Bands(), mosaic.WaveNo.size());

  // Everything is read before the library grows, so a failure adds nothing.
  RefSpecType ref;
  ref.Heading = "Map spectrum";
  ref.WaveNoCount = static_cast<std::uint16_t>(bands);
  ref.WaveNoR.assign(mosaic.WaveNo.begin(),
                     mosaic.WaveNo.begin() + static_cast<std::ptrdiff_t>(bands));
  ref.wR.assign(bands, {0.f, 0.f, 0.f});
  for (std::size_t b = 0; b < bands; ++b)
    ref.wR[b][0] = tile.CubeSPE.At(static_cast<int>(b), tileI, tileJ);
  if (bands > 0) {
    ref.wLow = ref.WaveNoR.front();
    ref.wHigh = ref.WaveNoR.back();
  }

  tile.TileI = tileI;
  tile.TileJ = tileJ;
  library.RefSpec.push_back(std::move(ref));
  library.RefSpectraCount = static_cast<std::uint32_t>(library.RefSpec.size());
  library.RefSpecChecked.resize(library.RefSpectraCount, false);
  library.RefSpecChecked.back() = true;
  MakeRefSpecDerivatives(settings, library, library.RefSpec.size() - 1);
  return static_cast<std::uint32_t>(library.RefSpec.size() - 1);
}

}  // namespace pelora
