#include "analysis/WeightsUpdate.h"

#include <cstring>

#include "analysis/AnalysisRanges.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/DefaultsFile.h"

namespace pelora {

namespace {
constexpr std::size_t kMeanProbOffset = 48;
}

void RewriteMeanProb(Workspace& ws, Host& host) {
  const std::size_t record = ProbRecordBytes(ws.FPAsize);
  const std::size_t tiles = ws.FPAtiles.size();
  const std::size_t entries = static_cast<std::size_t>(ws.FPAsize) * ws.FPAsize;
  for (std::uint32_t p = 0; p < ws.RefSpec.size() && p < ws.RefSpecChecked.size(); ++p) {
    if (!ws.RefSpecChecked[p]) continue;
    host.SetProgress(static_cast<int>(p));
    if (p >= ws.ProbFiles.size())
      throw RangeError("reference " + std::to_string(p) + " has no probability file (" +
                       std::to_string(ws.ProbFiles.size()) + " files known)");
    const std::string& name = ws.ProbFiles[p];
    if (!FileExists(name)) throw IoError(FileMessage(name, "probability file does not exist"));
    std::vector<std::uint8_t> bytes = ReadWholeFile(name);
    if (bytes.size() < tiles * record)
      throw IoError(FileMessage(name, "holds " + std::to_string(bytes.size() / record) +
                                          " tile records where " + std::to_string(tiles) +
                                          " are needed"));
    const std::array<bool, 2> on = RangesOn(ws, ws.RefSpec[p]);
    ws.ProbTile.resize(entries);
    for (std::size_t t = 0; t < tiles; ++t)
      for (std::size_t e = 0; e < entries; ++e) {
        std::uint8_t* at = bytes.data() + t * record + e * kProbabilityRecordSize;
        ProbabilityType entry = DecodeProbability(at);
        entry.meanProb = MeanProb(entry, on, ws.ProbWeights);
        ws.ProbTile[e] = entry;
        // Only the four bytes of the score change; the r^2 and slope bytes are never re-encoded.
        std::memcpy(at + kMeanProbOffset, &entry.meanProb, 4);
      }
    WriteFileAtomic(name, bytes);
  }
}

bool PearsonCorrBitBtnClick(Workspace& ws, Host& host, const WeightsGrid& grid,
                            const WeightsProjectSaver& save) {
  ReadPearsonsCorrelationWeights(ws, grid);
  WriteDefaultsFile(ws);
  host.SetProgressMax(static_cast<int>(ws.RefSpectraCount));
  if (save && !save(ws, host)) return false;
  host.SetBusy(true);
  CheckwRangeActive(ws, grid);
  RewriteMeanProb(ws, host);
  host.SetBusy(false);
  host.SetProgress(0);
  return true;
}

}  // namespace pelora
