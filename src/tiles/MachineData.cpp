#include "tiles/MachineData.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFile.h"

namespace pelora {

namespace {

// The first line whose lower-case form holds the key, searched from the top; the
// value is the text after its first "=", at most 20 characters.
bool FindValue(const std::vector<std::string>& lines, const std::string& key, bool lowerValue,
               std::string& value) {
  for (const auto& line : lines) {
    std::string lower = ToLower(line);
    if (lower.find(key) == std::string::npos) continue;
    const std::string& from = lowerValue ? lower : line;
    auto eq = from.find('=');
    value = from.substr(eq == std::string::npos ? 0 : eq + 1, 20);
    return true;
  }
  return false;
}

}  // namespace

void LoadMachineData(Workspace& ws, const std::string& path) {
  const auto lines = ReadTextLines(path);
  std::string v;
  if (FindValue(lines, "machine", false, v)) ws.MachineType = v;
  if (FindValue(lines, "fpa", true, v))
    ws.FPAsize = static_cast<std::uint8_t>(ParseInt(v, 0, 255, "'" + path + "': FPA size"));
  if (FindValue(lines, "fpares", true, v))
    ws.FPAresolution = static_cast<float>(ParseFloat(v, "'" + path + "': FPA resolution"));
  if (FindValue(lines, "raw", true, v)) ws.SpecFPArawMode = ToUpper(v);
  if (FindValue(lines, "conv", true, v)) ws.SpecFPAConvMode = ToUpper(v);
  if (FindValue(lines, "maxntiles", true, v))
    ws.MaxNtiles = static_cast<std::uint16_t>(ParseInt(v, 0, 65535, "'" + path + "': MaxNtiles"));
  SetFPAsize(ws, ws.FPAsize);
}

void WriteMachineData(const Workspace& ws, const std::string& path, MachineDataLines lines) {
  TextWriter w;
  w.Line("Machine=" + ws.MachineType);
  w.Line("FPAsize=" + std::to_string(ws.FPAsize));
  w.Line("FPAresolution=" + FormatFixed(ws.FPAresolution, 3, ws.Format.DecimalSeparator));
  w.Line("SpectroscopyRawDataMode=" + ws.SpecFPArawMode);
  if (lines != MachineDataLines::FirstFour)
    w.Line("SpectroscopyConvDataMode=" + ws.SpecFPAConvMode);
  if (lines == MachineDataLines::All) w.Line("MaxNtiles=" + std::to_string(ws.MaxNtiles));
  w.Save(path);
}

}  // namespace pelora
