#include "reports/EnviProbabilityMaps.h"

#include <cstring>

#include "analysis/ProbabilityFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/TempFiles.h"

namespace pelora {

EnviMapBox ActiveMapBox(const Workspace& ws) {
  const int f = ws.FPAsize;
  return {ws.ActiveMmin * f, (ws.ActiveMmax + 1) * f, ws.ActiveNmin * f, (ws.ActiveNmax + 1) * f};
}

std::string EnviHeaderText(int samples, int lines, const std::vector<std::string>& bandNames,
                           const std::string& description) {
  std::string names;
  for (const std::string& n : bandNames) {
    std::string clean = n;
    for (char& c : clean)
      if (c == ',' || c == '{' || c == '}' || c == '\r' || c == '\n') c = '_';
    names += (names.empty() ? "" : ", ") + clean;
  }
  std::string d = description;
  for (char& c : d)
    if (c == '{' || c == '}' || c == '\r' || c == '\n') c = '_';
  return "ENVI\n"
         "description = {" +
         d +
         "}\n"
         "samples = " +
         std::to_string(samples) +
         "\n"
         "lines = " +
         std::to_string(lines) +
         "\n"
         "bands = " +
         std::to_string(bandNames.size()) +
         "\n"
         "header offset = 0\n"
         "file type = ENVI Standard\n"
         "data type = 4\n"
         "interleave = bsq\n"
         "byte order = 0\n"
         "band names = {" +
         names + "}\n";
}

std::vector<std::string> WriteProbabilityMapsEnvi(Workspace& ws, FileCommit& commit,
                                                  const std::string& base) {
  const EnviMapBox box = ActiveMapBox(ws);
  if (ws.ProbMap.SizeX() != ws.MosaicMaxM || ws.ProbMap.SizeY() != ws.MosaicMaxN)
    ws.ProbMap.Resize(ws.MosaicMaxM, ws.MosaicMaxN);
  if (box.X1 > ws.MosaicMaxM || box.Y1 > ws.MosaicMaxN || box.X1 <= box.X0 || box.Y1 <= box.Y0)
    throw RangeError(FileMessage(ws.ProjectFileName, "its active tiles do not lie on the mosaic"));
  const std::string data = base + ".dat", header = base + ".hdr";
  RemoveStaleTemporaries(data);
  const std::string tmp = TemporaryNameFor(data);
  commit.Adopt(tmp, data);  // removed with the commit's other temporaries if it is not made
  const int w = box.X1 - box.X0, h = box.Y1 - box.Y0;
  std::vector<std::uint8_t> band(static_cast<std::size_t>(w) * h * 4);
  std::vector<std::string> names;
  for (std::uint32_t r = 0; r < ws.RefSpec.size(); ++r) {
    if (r >= ws.RefSpecChecked.size() || !ws.RefSpecChecked[r]) continue;
    LoadProbFile(ws, r);
    std::size_t at = 0;
    for (int y = box.Y1 - 1; y >= box.Y0; --y)
      for (int x = box.X0; x < box.X1; ++x, at += 4) {
        const float v = ws.ProbMap(x, y).meanProb;
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int b = 0; b < 4; ++b) band[at + b] = static_cast<std::uint8_t>(bits >> (8 * b));
      }
    AppendToFile(tmp, band.data(), band.size(), names.empty(), data);
    names.push_back(ws.RefSpec[r].Heading);
  }
  if (names.empty())
    throw Error(
        FileMessage(ws.ProjectFileName, "no reference was analysed: no probability map to write"));
  commit.Write(header, EnviHeaderText(w, h, names,
                                      "Pelora probability maps (meanProb) of " +
                                          FileNameOf(ws.ProjectFileName)));
  return {data, header};
}

}  // namespace pelora
