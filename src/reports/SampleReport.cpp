// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SampleReport.h"

#include <cmath>
#include <filesystem>
#include <future>
#include <set>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/FileCommit.h"
#include "core/FolderSwap.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/ReportSettings.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"
#include "reports/DataTemplateSheet.h"
#include "reports/EnviProbabilityMaps.h"
#include "reports/ParticleOutlines.h"
#include "reports/QualitySections.h"
#include "reports/ReportQuality.h"
#include "reports/ReportValidation.h"
#include "reports/SizeClasses.h"
#include "reports/TidyTables.h"

namespace pelora {

SampleReport MakeSampleReport(const AnalysisSettings& settings, const MosaicState& mosaic,
                              const ReferenceLibrary& library, const ParticleState& particles,
                              const ProjectState& project, const SampleMetadata& metadata,
                              const std::optional<BlankInput>& blank, ReportOptions options) {
  if (options.SizeEdges.empty()) options.SizeEdges = DefaultSizeEdges();
  CheckSizeClassEdges(options.SizeEdges, "size class edges");
  CheckFibreRatio(options.FibreRatio, "fibre ratio");
  SampleReport r;
  r.ProjectFile = project.ProjectFileName;
  r.Options = options;
  r.Sample = QuantitiesOf(metadata, mosaic, StemOf(project.ProjectFileName));
  r.Particles = ReportParticlesOf(settings, mosaic, library, particles, options);
  std::optional<BlankSample> blankSample;
  if (blank && blank->Ws) {
    SampleMetadata m = blank->Metadata;
    if (!m.FilterAreaMm2 && !m.FilterDiameterMm) {
      m.FilterAreaMm2 = metadata.FilterAreaMm2;
      m.FilterDiameterMm = metadata.FilterDiameterMm;
      if (m.File.empty()) m.File = metadata.File;
    }
    BlankSample b;
    b.Quantities = QuantitiesOf(m, blank->Ws->Mosaic, StemOf(blank->ProjectFile));
    b.Particles = ReportParticlesOf(blank->Ws->User.Settings, blank->Ws->Mosaic, blank->Ws->Library,
                                    blank->Ws->Particles, options);
    r.Blank = b.Quantities;
    r.BlankProjectFile = blank->ProjectFile;
    blankSample = std::move(b);
  }
  r.Rows = SummarizeSample(r.Particles, r.Sample, blankSample, options.SizeEdges);
  return r;
}

SampleReport ReportOfLoadedProject(const AnalysisSettings& settings, const MosaicState& mosaic,
                                   const ReferenceLibrary& library, const ParticleState& particles,
                                   const ProjectState& project, const std::string& sampleFile,
                                   const std::string& blankProject, const BlankLoader& loadBlank,
                                   const ReportOptions& options, Workspace& blankWs,
                                   const std::vector<std::string>& limitBlanks,
                                   const std::string& recoveryFile, const std::string& truthFile) {
  const SampleMetadata meta = sampleFile.empty() ? ReadSampleMetadataOf(project.ProjectFileName)
                                                 : ReadSampleMetadata(sampleFile);
  std::string blank = blankProject;
  if (blank.empty()) {
    blank = BlankProjectPath(meta).value_or("");
    if (!blank.empty() && !FileExists(blank))
      throw IoError(FileMessage(meta.File, "its blank project '" + blank + "' does not exist"));
  }
  std::optional<BlankInput> blankInput;
  if (!blank.empty()) {
    loadBlank(blankWs, blank);
    blankInput = BlankInput{&blankWs, ReadSampleMetadataOf(blank), blank};
  }
  SampleReport report =
      MakeSampleReport(settings, mosaic, library, particles, project, meta, blankInput, options);
  std::vector<std::string> given = limitBlanks;
  if (given.empty() && !blankProject.empty()) given.push_back(blankProject);
  AddBlankLimits(report, LimitBlankProjects(given, meta), loadBlank);
  const std::string recovery =
      recoveryFile.empty() ? RecoveryFilePath(meta).value_or("") : recoveryFile;
  if (!recovery.empty()) {
    if (!FileExists(recovery))
      throw IoError(FileMessage(meta.File, "its recovery file '" + recovery + "' does not exist"));
    AddRecoveryTo(report, ReadRecovery(recovery));
  }
  const std::string truth = truthFile.empty() ? TruthFilePath(meta).value_or("") : truthFile;
  if (!truth.empty()) {
    if (!FileExists(truth))
      throw IoError(
          FileMessage(meta.File, "its file of known particles '" + truth + "' does not exist"));
    AddValidationTo(report, mosaic, library, particles, truth);
  }
  return report;
}

HtmlReportInput HtmlInputOf(const SampleReport& report, const std::string& version,
                            const std::vector<HtmlFigure>& figures) {
  HtmlReportInput in;
  in.Rows = report.Rows;
  in.Sample = report.Sample;
  in.Blank = report.Blank;
  in.Version = version;
  in.Figures = figures;
  in.QualitySections =
      QualitySectionsHtml(report.Rows, report.Particles) + ValidationSectionHtml(report);
  std::string edges;
  for (double e : report.Options.SizeEdges)
    edges += (edges.empty() ? "" : ", ") + FormatGeneral(e, '.');
  in.Settings = {{"Project", report.ProjectFile}};
  if (!report.BlankProjectFile.empty())
    in.Settings.push_back({"Blank project", report.BlankProjectFile});
  if (!report.LimitBlankFiles.empty()) {
    std::string files;
    for (const std::string& f : report.LimitBlankFiles) files += (files.empty() ? "" : ", ") + f;
    in.Settings.push_back({"Blanks of the detection limits", files});
  }
  if (!report.RecoveryFile.empty())
    in.Settings.push_back({"Recovery (spiked samples)", report.RecoveryFile});
  if (!report.TruthFile.empty())
    in.Settings.push_back({"Known particles (validation)", report.TruthFile});
  in.Settings.push_back(
      {"Size class edges (maximum Feret, lower edge included)", edges + " \u00B5m"});
  in.Settings.push_back({"Fibre when maximum Feret \u2265 ratio \u00D7 minimum, ratio",
                         FormatGeneral(report.Options.FibreRatio, '.')});
  in.Settings.push_back(
      {"Particles", report.Options.IncludeNatural ? "plastic and natural" : "plastic"});
  return in;
}

namespace {

// The names a report of these figures holds.
std::set<std::string> ReportFileNames(const std::vector<std::string>& figureFiles) {
  std::set<std::string> names = {report_file::SummaryCsv,
                                 report_file::SummaryJson,
                                 report_file::ParticlesCsv,
                                 report_file::Outlines,
                                 report_file::DataTemplate,
                                 std::string(report_file::ProbabilityMaps) + ".dat",
                                 std::string(report_file::ProbabilityMaps) + ".hdr",
                                 report_file::ValidationPage,
                                 report_file::Page};
  for (const std::string& f : figureFiles) names.insert(FileNameOf(f));
  return names;
}

// A folder that is missing, or holds nothing but the plain files of a report, is
// replaced as a whole. Any other folder (the sample's own, the current one) keeps its
// other files: there the report's files are committed among them.
bool ReplacedAsAUnit(const std::string& target, const std::set<std::string>& names) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(platform::PathFromUtf8(target), ec);
  if (!fs::exists(st)) return true;
  if (!fs::is_directory(st)) return false;
  for (fs::directory_iterator d(platform::PathFromUtf8(target), ec), end; !ec && d != end;
       d.increment(ec))
    if (!names.count(platform::Utf8FromPath(d->path().filename())) || !d->is_regular_file(ec) ||
        d->is_symlink(ec))
      return false;
  return !ec;
}

// The report's files in dir (which ends with '/') as one commit; their names. The figures
// are made while the probability maps' bands are written.
std::vector<std::string> CommitReportFiles(
    const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
    const ParticleState& particles, const ProjectState& project, const SampleReport& report,
    const std::string& dir, const std::string& version, const ReportFigureMaker& makeFigures) {
  ProbabilityMapsWriter maps(mosaic, library, analysis, project,
                             dir + report_file::ProbabilityMaps);
  // The tables and outlines are text of the report alone, made meanwhile too.
  auto texts = std::async(std::launch::async, [&] {
    return std::vector<std::string>{
        TidyCsv(report.Rows),
        SummaryJsonText(report.Rows, report.Sample, report.Blank, report.Options.SizeEdges,
                        report.Options.FibreRatio, version),
        ExtendedParticlesCsv(report.Sample.SampleName, report.Particles),
        ParticlesGeoJson(mosaic, particles, report.Particles),
        DataTemplateParticlesCsv(library, particles, report.Sample.SampleName, report.Particles,
                                 ProjectAnalysisDate(report.ProjectFile))};
  });
  const std::vector<HtmlFigure> figures = makeFigures();
  // The page before any file takes its place: a figure that cannot be read stops the
  // report with nothing but temporaries written, and those are removed.
  const std::string html = HtmlReportPage(HtmlInputOf(report, version, figures));
  const std::string page = dir + report_file::Page;
  FileCommit commit(page);
  std::vector<std::string> written;
  auto write = [&](const std::string& name, const std::string& text) {
    commit.Write(dir + name, text);
    written.push_back(name);
  };
  const std::vector<std::string> text = texts.get();
  write(report_file::SummaryCsv, text[0]);
  write(report_file::SummaryJson, text[1]);
  write(report_file::ParticlesCsv, text[2]);
  write(report_file::Outlines, text[3]);
  write(report_file::DataTemplate, text[4]);
  for (const std::string& f : maps.Commit(commit)) written.push_back(FileNameOf(f));
  for (const HtmlFigure& f : figures)
    if (!f.Bytes.empty()) write(FileNameOf(f.File), f.Bytes);
  if (report.Validation) write(report_file::ValidationPage, ReportValidationPage(report, version));
  write(report_file::Page, html);
  commit.Commit();
  return written;
}

// Removes the folder a report was being built in unless it was put in place.
class BuildFolder {
 public:
  BuildFolder(std::string path, std::string target)
      : path_(std::move(path)), target_(std::move(target)) {}
  ~BuildFolder() {
    std::error_code ec;
    // Once a journal names it, the folder is the journal's to put in place.
    if (!placed_ && !std::filesystem::exists(std::filesystem::symlink_status(
                        platform::PathFromUtf8(CommitJournalName(target_)), ec)))
      std::filesystem::remove_all(platform::PathFromUtf8(path_), ec);
  }
  BuildFolder(const BuildFolder&) = delete;
  BuildFolder& operator=(const BuildFolder&) = delete;
  void Placed() { placed_ = true; }

 private:
  std::string path_, target_;
  bool placed_ = false;
};

}  // namespace

std::vector<std::string> WriteSampleReport(
    const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
    const ParticleState& particles, const ProjectState& project, const SampleReport& report,
    const std::string& folder, const std::string& version, const std::vector<HtmlFigure>& figures) {
  std::vector<std::string> files;
  for (const HtmlFigure& f : figures)
    if (!f.Bytes.empty()) files.push_back(f.File);
  return WriteSampleReport(mosaic, library, analysis, particles, project, report, folder, version,
                           files, [&figures] { return figures; });
}

std::vector<std::string> WriteSampleReport(
    const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
    const ParticleState& particles, const ProjectState& project, const SampleReport& report,
    const std::string& folder, const std::string& version,
    const std::vector<std::string>& figureFiles, const ReportFigureMaker& makeFigures) {
  std::string target = folder;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> names;
  // Only a folder of its own name can take another's place: never "." or "..".
  const std::filesystem::path name = platform::PathFromUtf8(target).filename();
  const bool named = !name.empty() && name != "." && name != "..";
  if (named) FinishInterruptedFolderSwap(target);
  if (named && ReplacedAsAUnit(target, ReportFileNames(figureFiles))) {
    // Built whole beside the target, then put in its place in one step.
    RemoveStaleTemporaries(target);
    const std::string build = TemporaryNameFor(target);
    std::error_code ec;
    const std::filesystem::path parent = platform::PathFromUtf8(target).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!std::filesystem::create_directory(platform::PathFromUtf8(build), ec) || ec)
      throw IoError(FileMessage(folder, "the report folder cannot be made: " +
                                            (ec ? ec.message() : std::string("it exists"))));
    BuildFolder building(build, target);
    names = CommitReportFiles(mosaic, library, analysis, particles, project, report, build + "/",
                              version, makeFigures);
    PutFolderInPlace(build, target);
    building.Placed();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(platform::PathFromUtf8(folder), ec);
    if (ec) throw IoError(FileMessage(folder, "the report folder cannot be made: " + ec.message()));
    names = CommitReportFiles(mosaic, library, analysis, particles, project, report, dir, version,
                              makeFigures);
  }
  std::vector<std::string> written;
  for (const std::string& n : names) written.push_back(dir + n);
  return written;
}

}  // namespace pelora
