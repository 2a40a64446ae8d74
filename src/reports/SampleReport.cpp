#include "reports/SampleReport.h"

#include <cmath>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/FileCommit.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"
#include "core/ReportSettings.h"
#include "reports/EnviProbabilityMaps.h"
#include "reports/ParticleOutlines.h"
#include "reports/SizeClasses.h"
#include "reports/TidyTables.h"

namespace pelora {

SampleReport MakeSampleReport(const Workspace& ws, const SampleMetadata& metadata,
                              const std::optional<BlankInput>& blank, ReportOptions options) {
  if (options.SizeEdges.empty()) options.SizeEdges = DefaultSizeEdges();
  CheckSizeClassEdges(options.SizeEdges, "size class edges");
  CheckFibreRatio(options.FibreRatio, "fibre ratio");
  SampleReport r;
  r.ProjectFile = ws.ProjectFileName;
  r.Options = options;
  r.Sample = QuantitiesOf(metadata, ws, StemOf(ws.ProjectFileName));
  r.Particles = ReportParticlesOf(ws, options);
  std::optional<BlankSample> blankSample;
  if (blank && blank->Ws) {
    SampleMetadata m = blank->Metadata;
    if (!m.FilterAreaMm2 && !m.FilterDiameterMm) {
      m.FilterAreaMm2 = metadata.FilterAreaMm2;
      m.FilterDiameterMm = metadata.FilterDiameterMm;
      if (m.File.empty()) m.File = metadata.File;
    }
    BlankSample b;
    b.Quantities = QuantitiesOf(m, *blank->Ws, StemOf(blank->ProjectFile));
    b.Particles = ReportParticlesOf(*blank->Ws, options);
    r.Blank = b.Quantities;
    r.BlankProjectFile = blank->ProjectFile;
    blankSample = std::move(b);
  }
  r.Rows = SummarizeSample(r.Particles, r.Sample, blankSample, options.SizeEdges);
  return r;
}

SampleReport ReportOfLoadedProject(const Workspace& ws, const std::string& sampleFile,
                                   const std::string& blankProject, const BlankLoader& loadBlank,
                                   const ReportOptions& options, Workspace& blankWs) {
  const SampleMetadata meta = sampleFile.empty() ? ReadSampleMetadataOf(ws.ProjectFileName)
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
  return MakeSampleReport(ws, meta, blankInput, options);
}

HtmlReportInput HtmlInputOf(const SampleReport& report, const std::string& version,
                            const std::vector<HtmlFigure>& figures) {
  HtmlReportInput in;
  in.Rows = report.Rows;
  in.Sample = report.Sample;
  in.Blank = report.Blank;
  in.Version = version;
  in.Figures = figures;
  std::string edges;
  for (double e : report.Options.SizeEdges)
    edges += (edges.empty() ? "" : ", ") + FormatGeneral(e, '.');
  in.Settings = {{"Project", report.ProjectFile}};
  if (!report.BlankProjectFile.empty())
    in.Settings.push_back({"Blank project", report.BlankProjectFile});
  in.Settings.push_back(
      {"Size class edges (maximum Feret, lower edge included)", edges + " \u00B5m"});
  in.Settings.push_back({"Fibre when maximum Feret \u2265 ratio \u00D7 minimum, ratio",
                         FormatGeneral(report.Options.FibreRatio, '.')});
  in.Settings.push_back(
      {"Particles", report.Options.IncludeNatural ? "plastic and natural" : "plastic"});
  return in;
}

std::vector<std::string> WriteSampleReport(Workspace& ws, const SampleReport& report,
                                           const std::string& folder, const std::string& version,
                                           const std::vector<HtmlFigure>& figures) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw IoError(FileMessage(folder, "the report folder cannot be made: " + ec.message()));
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string page = dir + report_file::Page;
  // The page is made first: a figure that cannot be read stops the report before any file.
  const std::string html = HtmlReportPage(HtmlInputOf(report, version, figures));
  FileCommit commit(page);
  std::vector<std::string> written;
  auto write = [&](const std::string& name, const std::string& text) {
    commit.Write(dir + name, text);
    written.push_back(dir + name);
  };
  write(report_file::SummaryCsv, TidyCsv(report.Rows));
  write(report_file::SummaryJson,
        SummaryJsonText(report.Rows, report.Sample, report.Blank, report.Options.SizeEdges,
                        report.Options.FibreRatio, version));
  write(report_file::ParticlesCsv,
        ExtendedParticlesCsv(report.Sample.SampleName, report.Particles));
  write(report_file::Outlines, ParticlesGeoJson(ws, report.Particles));
  for (const std::string& f :
       WriteProbabilityMapsEnvi(ws, commit, dir + report_file::ProbabilityMaps))
    written.push_back(f);
  for (const HtmlFigure& f : figures)
    if (!f.Bytes.empty()) write(FileNameOf(f.File), f.Bytes);
  write(report_file::Page, html);
  commit.Commit();
  return written;
}

}  // namespace pelora
