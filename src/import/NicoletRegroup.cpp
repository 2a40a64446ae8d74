// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/NicoletRegroup.h"

#include <cmath>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Checks.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "import/SingleSpectrumReaders.h"

namespace pelora {

namespace {

constexpr int kNicoletTileEdge = 64;

const std::string* FindKeyLine(const std::vector<std::string>& lines, const std::string& key) {
  for (const auto& l : lines)
    if (ToLower(l).find(key) != std::string::npos) return &l;
  return nullptr;
}

// "line 3 (mapping stage step)" for a line that FindKeyLine found.
std::string KeyWhere(const std::vector<std::string>& lines, const std::string* line,
                     const std::string& what) {
  return LineLabel(static_cast<std::size_t>(line - lines.data())) + " (" + what + ")";
}

double DescriptionNumber(std::string text, const std::string& fileName, const std::string& what) {
  text = Trim(text);
  for (char& c : text)
    if (c == ',') c = '.';
  return CheckFinite(ParseFloat(text, FileMessage(fileName, what)), fileName, what);
}

void Location(const std::vector<std::string>& lines, const std::string& key,
              const std::string& fileName, double& x, double& y) {
  const std::string* line = FindKeyLine(lines, key);
  if (!line) throw ConvertError(FileMessage(fileName, "no line holds \"" + key + "\""));
  const auto colon = line->find(':');
  const auto comma = line->find(", ", colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || comma == std::string::npos)
    throw ConvertError(
        FileMessage(fileName, "the line \"" + *line + "\" does not hold \"x, y\" after a colon"));
  x = DescriptionNumber(line->substr(colon + 1, comma - colon - 1), fileName,
                        KeyWhere(lines, line, key + " x"));
  y = DescriptionNumber(line->substr(comma + 2, 20), fileName, KeyWhere(lines, line, key + " y"));
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string Pad4(int v) {
  std::string s = std::to_string(v);
  while (s.size() < 4) s.insert(s.begin(), '0');
  return s;
}

bool Contains(const std::string& line, const char* label) {
  return line.find(label) != std::string::npos;
}

}  // namespace

MapDescription ParseMapDescription(const std::vector<std::string>& lines,
                                   const std::string& fileName) {
  MapDescription d;
  Location(lines, "first map location", fileName, d.x1, d.y1);
  Location(lines, "last map location", fileName, d.x2, d.y2);
  const std::string* stage = FindKeyLine(lines, "mapping stage");
  if (!stage) throw ConvertError(FileMessage(fileName, "no line holds \"mapping stage\""));
  const auto colon = stage->find(':');
  const auto micro = stage->find("micro", colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || micro == std::string::npos)
    throw ConvertError(FileMessage(
        fileName, "the line \"" + *stage + "\" does not hold the step before \"micro\""));
  // The stage step is the map's pixel size.
  const std::string stepWhere = KeyWhere(lines, stage, "mapping stage step");
  d.Step = CheckPositive(
      DescriptionNumber(stage->substr(colon + 1, micro - colon - 1), fileName, stepWhere), fileName,
      stepWhere);
  const std::string* tile = FindKeyLine(lines, "tile name");
  if (!tile) throw ConvertError(FileMessage(fileName, "no line holds \"tile name\""));
  const auto tileColon = tile->find(':');
  if (tileColon == std::string::npos)
    throw ConvertError(
        FileMessage(fileName, "the line \"" + *tile + "\" holds no colon before the tile name"));
  d.TilePrefix = Trim(tile->substr(tileColon + 1, 100));
  // The tiles go beside the description file; a name must not lead elsewhere.
  if (d.TilePrefix.find_first_of("/\\:") != std::string::npos ||
      d.TilePrefix.find("..") != std::string::npos)
    throw ConvertError(
        FileMessage(fileName, "the tile name '" + d.TilePrefix + "' must be a plain name"));
  return d;
}

NicoletGeometry NicoletMapGeometry(const MapDescription& d, const std::string& fileName) {
  if (!(d.Step > 0) || !std::isfinite(d.Step))
    throw RangeError(FileMessage(fileName, "the mapping stage step " + FormatGeneral(d.Step, '.') +
                                               " is not a finite number above 0"));
  auto count = [&](double a, double b, const char* axis) {
    const double v = std::nearbyint((b - a) / d.Step);  // halves to even
    if (!(v >= 0 && v <= 65535))
      throw RangeError(FileMessage(
          fileName, std::string("the map spans ") + FormatGeneral((b - a) / d.Step, '.') +
                        " steps in " + axis + "; 0 to 65535 are possible"));
    return static_cast<int>(v);
  };
  NicoletGeometry g;
  g.nx = count(d.x1, d.x2, "x");
  g.ny = count(d.y1, d.y2, "y");
  // nx + 1 columns and ny + 1 rows of points, so that the last column gets a tile too.
  g.Cols = (g.nx + kNicoletTileEdge) / kNicoletTileEdge;
  g.Rows = (g.ny + kNicoletTileEdge) / kNicoletTileEdge;
  return g;
}

std::map<long long, std::string> IndexNicoletSpectra(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> named;  // stem, path
  std::error_code ec;
  for (const auto& e :
       fs::directory_iterator(platform::PathFromUtf8(folder.empty() ? "." : folder), ec)) {
    if (!e.is_regular_file()) continue;
    const std::string path = platform::Utf8FromPath(e.path());
    if (ToLower(ExtensionOf(path)) == ".jdx") named.emplace_back(StemOf(path), path);
  }
  if (ec) throw IoError(FileMessage(folder, "the folder cannot be read: " + ec.message()));
  // The prefix is the name of the smallest-numbered file less its number.
  std::string prefix;
  long long smallest = -1;
  for (const auto& [stem, path] : named) {
    std::size_t a = stem.size();
    while (a > 0 && stem[a - 1] >= '0' && stem[a - 1] <= '9') --a;
    const std::string digits = stem.substr(a);
    if (digits.empty() || digits.size() > 18) continue;
    const long long number = std::stoll(digits);
    if (smallest < 0 || number < smallest || (number == smallest && stem.substr(0, a) < prefix)) {
      smallest = number;
      prefix = stem.substr(0, a);
    }
  }
  std::map<long long, std::string> index;
  if (smallest < 0) return index;
  for (const auto& [stem, path] : named) {
    if (stem.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = stem.substr(prefix.size());
    if (!AllDigits(rest) || rest.size() > 18) continue;
    auto [it, inserted] = index.emplace(std::stoll(rest), path);
    if (!inserted)
      throw ConvertError(FileMessage(
          path, "has the number of '" + it->second + "'; each map point needs one file"));
  }
  return index;
}

std::vector<std::string> NicoletBlockLines(const std::vector<std::string>& lines) {
  static const char* kLabels[] = {"##FIRSTX", "##LASTX",   "##DELTAX", "##NPOINTS",
                                  "##YUNITS", "##YFACTOR", "##XYDATA", "##END"};
  std::vector<std::string> out;
  bool data = false;
  for (const auto& l : lines) {
    if (!data && Contains(l, "##XYDATA")) data = true;
    bool take = data;
    for (const char* k : kLabels) take = take || Contains(l, k);
    if (take) out.push_back(l);
  }
  return out;
}

std::vector<std::string> ConvertNicoletDXfiles(char decimalSeparator, MosaicState& mosaic,
                                               Host& host, const std::string& mapInfoFile) {
  const auto description = ParseMapDescription(ReadTextLines(mapInfoFile), mapInfoFile);
  const auto g = NicoletMapGeometry(description, mapInfoFile);
  const std::string folder = FolderOf(mapInfoFile);
  const auto index = IndexNicoletSpectra(folder);
  const long long points = static_cast<long long>(g.nx + 1) * (g.ny + 1);
  for (long long k = 1; k <= points; ++k)
    if (!index.count(k))
      throw IoError(FileMessage(mapInfoFile, "the spectrum file of map point " + std::to_string(k) +
                                                 " of " + std::to_string(points) +
                                                 " is missing in '" + folder + "'"));

  // Each point file becomes a block of a tile that the Bruker converter reads with the
  // first block's axis: a file that is no spectrum, or one of another length, is
  // refused here, before any tile is written, not found out in the converter.
  std::size_t pointsPerSpectrum = 0;
  for (long long k = 1; k <= points; ++k) {
    const std::string& file = index.at(k);
    const SingleSpectrumData spectrum = ParseSingleSpectrumDx(ReadTextLines(file), file);
    if (k == 1) pointsPerSpectrum = spectrum.WaveNo.size();
    if (spectrum.WaveNo.size() != pointsPerSpectrum)
      throw ConvertError(FileMessage(file, "holds " + std::to_string(spectrum.WaveNo.size()) +
                                               " points where '" + index.at(1) + "' holds " +
                                               std::to_string(pointsPerSpectrum) +
                                               "; every spectrum of a map needs the same axis"));
  }

  host.SetBusy(true);
  host.ProcessEvents();
  struct NormalCursor {
    Host& host;
    ~NormalCursor() { host.SetBusy(false); }
  } normalCursor{host};
  mosaic.FPAsize = kNicoletTileEdge;
  mosaic.FPAresolution = static_cast<float>(description.Step);
  mosaic.FPAtiles.clear();
  std::vector<std::string> written;
  const std::string step = FormatGeneral(description.Step, decimalSeparator);
  for (int row = 0; row < g.Rows; ++row) {
    for (int col = 0; col < g.Cols; ++col) {
      TileType tile;
      tile.FPAfileName =
          folder + description.TilePrefix + "_" + Pad4(col) + "_" + Pad4(row) + ".dx";
      tile.iZero = static_cast<std::uint16_t>(kNicoletTileEdge * col);
      tile.jZero = static_cast<std::uint16_t>(kNicoletTileEdge * row);
      tile.mTile = static_cast<std::uint16_t>(col);
      tile.nTile = static_cast<std::uint16_t>(row);
      TextWriter out;
      out.Line("##$MAP_POINTS_IN_X=" + std::to_string(kNicoletTileEdge));
      out.Line("##$MAP_DELTA_X=" + step);
      out.Line("##$MAP_DELTA_Y=" + step);
      std::string current;
      std::vector<std::string> block;
      std::string lastLine;
      for (int y = tile.jZero; y < tile.jZero + kNicoletTileEdge; ++y) {
        for (int x = tile.iZero; x < tile.iZero + kNicoletTileEdge; ++x) {
          // Outside the map the spectrum of the pixel before is repeated.
          if (x <= g.nx && y <= g.ny) {
            const std::string& file = index.at(static_cast<long long>(g.nx + 1) * y + x + 1);
            if (file != current) {
              const auto lines = ReadTextLines(file);
              block = NicoletBlockLines(lines);
              if (!lines.empty()) lastLine = lines.back();
              current = file;
            }
          }
          for (const auto& l : block) out.Line(l);
          out.Line("");
        }
      }
      out.Line(lastLine);
      out.Save(tile.FPAfileName);
      written.push_back(tile.FPAfileName);
      mosaic.FPAtiles.push_back(tile);
    }
  }
  return written;
}

std::vector<std::string> ConvertNicoletDXfilesToSPEfilesClick(char decimalSeparator,
                                                              MosaicState& mosaic, Host& host) {
  FileDialog dialog;
  dialog.Title = "Choose the map info file of the Nicolet dx files to convert";
  dialog.Filter = "Converted Nicolet dx files - load map info file (*.txt)|*.txt|";
  auto chosen = host.OpenFiles(dialog);
  if (chosen.empty()) return {};
  return ConvertNicoletDXfiles(decimalSeparator, mosaic, host, chosen.front());
}

}  // namespace pelora
