// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "analysis/ProbabilityFile.h"
#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/FileCommit.h"
#include "core/LongOperation.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"
#include "project/ProjectFile.h"

namespace fs = std::filesystem;

namespace pelora {

std::string ProjectCaption(const std::string& projectFile) {
  return "Pelora v. 1.1.\xCE\xB2 - Active project: " + StemOf(projectFile);
}

namespace {

std::string Int(long long v) {
  return std::to_string(v);
}
std::string Real(double v) {
  return FormatScientific23(v);
}
std::string Option(bool v) {
  return v ? "TRUE" : "FALSE";
}
std::string Flag(bool v) {
  return v ? "true" : "false";
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(platform::PathFromUtf8(a), platform::PathFromUtf8(b), ec)) return true;
  return fs::absolute(platform::PathFromUtf8(a), ec).lexically_normal() ==
         fs::absolute(platform::PathFromUtf8(b), ec).lexically_normal();
}

// Sections 1 to 30 and the library path with the check flags, then the weights.
void WriteSettingsAndTiles(const UserSettings& user, const MosaicState& mosaic,
                           const ReferenceLibrary& library, TextWriter& out) {
  const AnalysisSettings& s = user.Settings;
  out.Line(marker::MachineType);
  out.Line(mosaic.MachineType);
  out.Line(marker::FPRresolution);
  out.Line(FormatFixed(mosaic.FPAresolution, 2, user.Format.DecimalSeparator));
  out.Line(marker::FPAsize);
  out.Line(Int(mosaic.FPAsize));
  out.Line(marker::SpecFPArawMode);
  out.Line(mosaic.SpecFPArawMode);
  out.Line(marker::SpecFPAConvMode);
  out.Line(mosaic.SpecFPAConvMode);
  out.Line(marker::SpecRefRawMode);
  out.Line(library.SpecRefRawMode);
  out.Line(marker::SpecRefConvMode);
  out.Line(library.SpecRefConvMode);
  out.Line(marker::WidthOfArrayToCreateDerivatives);
  out.Line(Int(s.WidthOfArrayToCreateDerivatives));
  out.Line(marker::SpectraOrderToShow);
  out.Line(Int(s.SpectraOrderToShow));
  out.Line(marker::PearsonsCorrelationWeights);
  for (const auto& order : s.PearsonsCorrelationWeights)
    for (auto w : order) out.Line(Int(w));
  out.Line(marker::CorrelationThresholds);
  for (const auto& row : s.CorrelationThresholds)
    for (auto t : row) out.Line(Real(t));
  out.Line(marker::CO2boundaries);
  for (auto v : s.CO2boundaries) out.Line(Real(v));
  out.Line(marker::NoiseBoundaries);
  for (auto v : s.NoiseBoundaries) out.Line(Real(v));
  out.Line(marker::MaxSignalRange);
  for (auto v : s.MaxSignalRange) out.Line(Real(v));
  out.Line(marker::NoiseToMaxSignal);
  out.Line(Real(s.NoiseToMaxSignal));
  out.Line(marker::Include2ndDerivative);
  out.Line(Option(s.Include2ndDerivative));
  out.Line(marker::SuppressNegativeCorrelation);
  out.Line(Option(s.SuppressNegativeCorrelation));
  out.Line(marker::ExcludeCO2);
  out.Line(Option(s.ExcludeCO2));
  out.Line(marker::JoinParticlesInGroups);
  out.Line(Option(s.JoinParticlesInGroups));
  out.Line(marker::FillParticleBoundaries);
  out.Line(Option(s.FillParticleBoundaries));
  out.Line(marker::MakeSP1whileConvert);
  out.Line(Option(s.MakeSP1whileConvert));
  out.Line(marker::MakeSP2whileConvert);
  out.Line(Option(s.MakeSP2whileConvert));
  out.Line(marker::IgnoreSmallMPs);
  out.Line(Int(s.IgnoreSmallMPs));
  out.Line(marker::HeatMapBoundaryMinScore);
  out.Line(Real(s.HeatMapBoundaryMinScore));
  out.Line(marker::HeatMapBoundaryMaxScore);
  out.Line(Real(s.HeatMapBoundaryMaxScore));
  out.Line(marker::nFPAtile);
  out.Line(Int(static_cast<long long>(mosaic.FPAtiles.size()) - 1));
  out.Line(marker::FPAtiles);
  for (const TileType& t : mosaic.FPAtiles) {
    out.Line(t.FPAfileName);
    out.Line(Int(t.iZero));
    out.Line(Int(t.jZero));
    out.Line(Int(t.mTile));
    out.Line(Int(t.nTile));
  }
  out.Line(marker::mnTileMin);
  out.Line(Int(mosaic.mTileMin));
  out.Line(Int(mosaic.nTileMin));
  out.Line(marker::MosaicMax);
  out.Line(Int(mosaic.MosaicMaxM));
  out.Line(Int(mosaic.MosaicMaxN));
  out.Line(marker::RefSpectraCount);
  out.Line(Int(library.RefSpectraCount));
  out.Line(marker::RefSpecFile);
  out.Line(library.RefSpecFile);
  for (std::uint32_t i = 0; i < library.RefSpectraCount; ++i)
    out.Line(Flag(i < library.RefSpecChecked.size() && library.RefSpecChecked[i]));
  out.Line(marker::ProbWeights);
  for (const auto& row : library.ProbWeights)
    for (auto w : row) out.Line(Real(w));
}

bool Checked(const ReferenceLibrary& library, std::uint32_t i) {
  return i < library.RefSpecChecked.size() && library.RefSpecChecked[i];
}

// SaveAsNew: the first records (one per tile) of an analysed reference's file under its new name.
std::vector<std::uint8_t> ProbFileCopy(const MosaicState& mosaic, const std::string& from) {
  const std::size_t bytes = ProbRecordBytes(mosaic.FPAsize) * mosaic.FPAtiles.size();
  if (!FileExists(from)) throw IoError(FileMessage(from, "probability file to copy is missing"));
  if (FileSize(from) < bytes)
    throw IoError(FileMessage(
        from, "holds " + std::to_string(FileSize(from)) + " bytes where " +
                  std::to_string(mosaic.FPAtiles.size()) + " tile records of " +
                  std::to_string(ProbRecordBytes(mosaic.FPAsize)) + " bytes are needed"));
  std::vector<std::uint8_t> data(bytes);
  if (bytes > 0) ReadFileRange(from, 0, data.data(), bytes);
  return data;
}

std::string Staged(const AnalysisResults& analysis, std::uint32_t i) {
  return i < analysis.StagedProbFiles.size() ? analysis.StagedProbFiles[i] : std::string();
}

// The project file stays Windows-1252, which other programs read, and has no escape for
// what that cannot hold: a name with such a character is refused, naming it, rather than
// written with a '?' that names no file.
void RefuseWhatCp1252CannotHold(const std::string& text, const std::string& projectFile) {
  for (const std::string& line : SplitLines(text)) {
    char32_t u = 0;
    const std::string c = FirstOutsideCp1252(line, u);
    if (c.empty()) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
    throw IoError(FileMessage(projectFile, "cannot hold '" + line + "': its character '" + c +
                                               "' (" + code +
                                               ") has no place in the project file's encoding, "
                                               "Windows-1252; rename it without that character"));
  }
}

}  // namespace

void WriteProjectToIniFile(Workspace& ws, Host& host, SaveOrigin, const std::string& projectFile) {
  TextWriter out;
  WriteSettingsAndTiles(ws.User, ws.Mosaic, ws.Library, out);

  // An entry the analysis never named (a library loaded after it) starts from the
  // analysis's own name, so that every reference still gets a project name.
  std::vector<std::string> oldNames(ws.Library.RefSpectraCount),
      newNames(ws.Library.RefSpectraCount);
  for (std::uint32_t i = 0; i < ws.Library.RefSpectraCount; ++i) {
    oldNames[i] = i < ws.Analysis.ProbFiles.size() && !ws.Analysis.ProbFiles[i].empty()
                      ? ws.Analysis.ProbFiles[i]
                      : ProbFileName(ws.Mosaic, i);
    newNames[i] = ProjectProbFileName(oldNames[i], projectFile, i);
  }
  out.Line(marker::ProbFiles);
  for (const auto& name : newNames) out.Line(name);
  out.Line(marker::UseAllSpectraRange);
  out.Line(Flag(ws.Library.UseAllSpectraRange));

  // The project and its probability files change as one commit, the project last:
  // a kill at any moment leaves the old project with its files or the new one with
  // its files. New contents that wait under temporary names (an analysis, new
  // scores) take their project names in every mode.
  RefuseWhatCp1252CannotHold(out.Text(), projectFile);
  const std::uint8_t mode = ws.Project.SaveProjectMode;
  FileCommit commit(projectFile, ProbFileFolders(ws.Mosaic));
  std::vector<std::string> unchecked;  // SaveAsNew: stale files of the new names
  for (std::uint32_t i = 0; i < ws.Library.RefSpectraCount; ++i) {
    const std::string staged = Staged(ws.Analysis, i);
    if (!staged.empty()) {
      commit.Adopt(staged, newNames[i]);
    } else if (mode == SaveNormal || mode == SaveBatch) {
      if (FileExists(oldNames[i]) && !SameFile(oldNames[i], newNames[i]))
        commit.Move(oldNames[i], newNames[i]);
    } else if (mode == SaveAsNew && !SameFile(oldNames[i], newNames[i])) {
      if (Checked(ws.Library, i)) {
        host.SetProgress(static_cast<int>(i));
        commit.Write(newNames[i], ProbFileCopy(ws.Mosaic, oldNames[i]));
      } else {
        unchecked.push_back(newNames[i]);
      }
    }
  }
  commit.Write(projectFile, out.Encoded());
  ws.Analysis.StagedProbFiles.clear();  // the commit owns them now
  commit.Commit();
  for (const std::string& name : unchecked) {
    std::error_code ec;
    fs::remove(platform::PathFromUtf8(name),
               ec);  // named by the project, read by nothing: not checked
  }
  if (ws.Analysis.ProbFiles.size() < ws.Library.RefSpectraCount)
    ws.Analysis.ProbFiles.resize(ws.Library.RefSpectraCount);
  for (std::uint32_t i = 0; i < ws.Library.RefSpectraCount; ++i)
    ws.Analysis.ProbFiles[i] = newNames[i];
}

void SaveActiveProject(Workspace& ws, Host& host, SaveOrigin origin) {
  if (ws.Project.ProjectFileName.empty()) return;
  ClockPausedInDialogs clock(host, ws.Process.ProcessStartTime);
  if (ws.Project.SaveProjectMode == SaveAsNew) {
    FileDialog dialog;
    dialog.Title = "Save project as";
    dialog.DefaultExt = ".ini";
    dialog.Filter = kProjectFilter;
    // Beside the project it copies, named after it, so that the two stay together.
    dialog.InitialDir = FolderOf(ws.Project.ProjectFileName);
    dialog.FileName = StemOf(ws.Project.ProjectFileName) + "-copy.ini";
    auto chosen = host.SaveFile(dialog);
    if (!chosen) {
      ws.Project.SaveProjectMode = SaveCancelled;
      return;
    }
    ws.Project.ProjectFileName = *chosen;
    ws.Process.ProcessStartTime = NowSeconds();
    host.SetBusy(true);
  }
  if (origin == SaveOrigin::Batch) {
    if (ws.Batch.BatchIndex >= ws.Batch.BatchProjects.size())
      throw RangeError("batch entry " + std::to_string(ws.Batch.BatchIndex) + " does not exist (" +
                       std::to_string(ws.Batch.BatchProjects.size()) + " entries)");
    ws.Project.SaveProjectMode = SaveBatch;
    ws.Project.ProjectFileName = ws.Batch.BatchProjects[ws.Batch.BatchIndex].ProjectName;
  }
  WriteProjectToIniFile(ws, host, origin, ws.Project.ProjectFileName);
  host.SetBusy(false);
  host.SetTimeUsed(
      TimeUsedText(NowSeconds() - ws.Process.ProcessStartTime, ws.User.Format.DecimalSeparator));
  ws.Project.SaveProjectMode = SaveNormal;
}

void ChooseSaveOrSaveAs(ProjectState& project, Host& host) {
  project.SaveProjectMode = SaveCancelled;
  auto choice = host.ChooseSaveOrSaveAs(
      "New scores are being calculated with the new Pearsons correlation weight calculations. "
      "Choose if these "
      "correlations are saved in the existing project or if a new project is created for the new "
      "calculations, "
      "keeping the original project.");
  if (!choice) return;
  project.SaveProjectMode = *choice == SaveChoice::Update ? SaveUpdate : SaveAsNew;
}

bool SaveProjectForNewWeights(Workspace& ws, Host& host) {
  if (ws.Project.SaveProjectMode == SaveCancelled) return false;
  SaveActiveProject(ws, host);
  return ws.Project.SaveProjectMode != SaveCancelled;
}

}  // namespace pelora
