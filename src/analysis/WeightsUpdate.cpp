// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/WeightsUpdate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "analysis/AnalysisRanges.h"
#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/DefaultsFile.h"
#include "core/FileCommit.h"
#include "core/Paths.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"

namespace pelora {

namespace {

constexpr std::size_t kMeanProbOffset = 48;

// New scores that no save took are removed however the command ends.
class DiscardStaged {
 public:
  explicit DiscardStaged(AnalysisResults& analysis) : analysis_(analysis) {}
  ~DiscardStaged() {
    for (const std::string& t : analysis_.StagedProbFiles)
      if (!t.empty()) platform::RemoveFile(t);
    analysis_.StagedProbFiles.clear();
  }
  DiscardStaged(const DiscardStaged&) = delete;
  DiscardStaged& operator=(const DiscardStaged&) = delete;

 private:
  AnalysisResults& analysis_;
};

// Without a save that took them, the new scores replace the files as one commit.
void CommitStagedAlone(const MosaicState& mosaic, AnalysisResults& analysis,
                       const ProjectState& project) {
  std::string record;
  for (std::size_t p = 0; p < analysis.StagedProbFiles.size(); ++p)
    if (!analysis.StagedProbFiles[p].empty()) record = analysis.ProbFiles[p];
  if (record.empty()) return;
  std::vector<std::string> folders = ProbFileFolders(mosaic);
  if (!project.ProjectFileName.empty()) folders.push_back(FolderOf(project.ProjectFileName));
  FileCommit commit(record, folders);
  for (std::size_t p = 0; p < analysis.StagedProbFiles.size(); ++p)
    if (!analysis.StagedProbFiles[p].empty())
      commit.Adopt(analysis.StagedProbFiles[p], analysis.ProbFiles[p]);
  analysis.StagedProbFiles.clear();  // the commit owns them now
  commit.Commit();
}

}  // namespace

void RewriteMeanProb(const MosaicState& mosaic, const ReferenceLibrary& library,
                     AnalysisResults& analysis, const ProjectState& project, Host& host) {
  const std::size_t record = ProbRecordBytes(mosaic.FPAsize);
  const std::size_t tiles = mosaic.FPAtiles.size();
  const std::size_t entries = static_cast<std::size_t>(mosaic.FPAsize) * mosaic.FPAsize;
  for (std::uint32_t p = 0; p < library.RefSpec.size() && p < library.RefSpecChecked.size(); ++p) {
    if (!library.RefSpecChecked[p]) continue;
    host.SetProgress(static_cast<int>(p));
    if (p >= analysis.ProbFiles.size())
      throw RangeError("reference " + std::to_string(p) + " has no probability file (" +
                       std::to_string(analysis.ProbFiles.size()) + " files known)");
    const std::string& name = analysis.ProbFiles[p];
    CheckProbFileFolder(mosaic, project, name);
    if (!FileExists(name)) throw IoError(FileMessage(name, "probability file does not exist"));
    std::vector<std::uint8_t> bytes = ReadWholeFile(name);
    if (bytes.size() < tiles * record)
      throw IoError(FileMessage(name, "holds " + std::to_string(bytes.size() / record) +
                                          " tile records where " + std::to_string(tiles) +
                                          " are needed"));
    const std::array<bool, 2> on = RangesOn(library, library.RefSpec[p]);
    analysis.ProbTile.resize(entries);
    for (std::size_t t = 0; t < tiles; ++t) {
      CheckProbRecord(bytes.data() + t * record, mosaic.FPAsize, name, t);
      for (std::size_t e = 0; e < entries; ++e) {
        std::uint8_t* at = bytes.data() + t * record + e * kProbabilityRecordSize;
        ProbabilityType entry = DecodeProbability(at);
        entry.meanProb = MeanProb(entry, on, library.ProbWeights);
        analysis.ProbTile[e] = entry;
        // Only the four bytes of the score change; the r^2 and slope bytes are never re-encoded.
        std::memcpy(at + kMeanProbOffset, &entry.meanProb, 4);
      }
    }
    RemoveStaleTemporaries(name);
    const std::string staged = TemporaryNameFor(name);
    analysis.StagedProbFiles.resize(std::max<std::size_t>(analysis.StagedProbFiles.size(), p + 1));
    analysis.StagedProbFiles[p] = staged;
    WriteNewFile(staged, bytes.data(), bytes.size(), name);
  }
}

bool UpdateWeights(Workspace& ws, Host& host, const WeightsGrid& grid,
                   const WeightsProjectSaver& save) {
  ReadPearsonsCorrelationWeights(ws.User.Settings, grid);
  KeepDefaultsFile(ws.User);  // the new defaults are a convenience; the scores do not need them
  host.SetProgressMax(static_cast<int>(ws.Library.RefSpectraCount));
  // The new scores are complete under temporary names before the save, which puts them
  // in place together with the project, the project last: a kill leaves the old
  // project with the old scores or the new one with the new scores.
  const auto oldWeights = ws.Library.ProbWeights;
  DiscardStaged staged(ws.Analysis);
  if (!ws.Project.ProjectFileName.empty())
    FinishInterruptedCommit(ws.Project.ProjectFileName, ProbFileFolders(ws.Mosaic));
  host.SetBusy(true);
  CheckwRangeActive(ws.User, ws.Library, grid);
  RewriteMeanProb(ws.Mosaic, ws.Library, ws.Analysis, ws.Project, host);
  if (save && !save(ws, host)) {
    ws.Library.ProbWeights = oldWeights;
    host.SetBusy(false);
    return false;
  }
  CommitStagedAlone(ws.Mosaic, ws.Analysis, ws.Project);
  host.SetBusy(false);
  host.SetProgress(0);
  return true;
}

}  // namespace pelora
