// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of one sample: its particles with Feret diameters, shapes and size classes, the
// summary against its metadata and blank, and the files written from them as one result.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "reports/HtmlReport.h"
#include "reports/ReportParticles.h"
#include "reports/SampleMetadata.h"
#include "reports/SampleSummary.h"
#include "reports/Validation.h"

namespace pelora {

// The files of a report, in the order written; the page last, since it names the others'
// figures and is what a reader opens.
namespace report_file {
inline constexpr const char* SummaryCsv = "summary.csv";
inline constexpr const char* SummaryJson = "summary.json";
inline constexpr const char* ParticlesCsv = "particles_extended.csv";
inline constexpr const char* Outlines = "particles.geojson";
// The particle sheet of the drinking-water data template (reports/DataTemplateSheet.h).
inline constexpr const char* DataTemplate = "data_template_particles.csv";
inline constexpr const char* ProbabilityMaps = "probability_maps";  // .dat and .hdr
inline constexpr const char* Page = "report.html";
}  // namespace report_file

struct SampleReport {
  std::string ProjectFile;
  ReportOptions Options;  // with the edges filled in
  SampleQuantities Sample;
  std::vector<ReportParticle> Particles;
  std::optional<SampleQuantities> Blank;
  std::string BlankProjectFile;
  std::vector<SummaryRow> Rows;
  std::vector<std::string> LimitBlankFiles;  // the blanks of the detection limits
  std::string RecoveryFile;                  // the spiked samples' table, when given
  // Against the known particles of TruthFile, when given (ReportValidation.h); the page
  // validation.html is then written beside report.html, which links to it.
  std::optional<ValidationResult> Validation;
  std::string TruthFile;
  std::string ParticleFile;  // the particle file the particles were read from; empty: found anew
};

// The blank's workspace with its particles and its own metadata; where the blank's metadata
// gives no filter size the sample's is taken (the same filters are used for both).
struct BlankInput {
  const Workspace* Ws = nullptr;
  SampleMetadata Metadata;
  std::string ProjectFile;
};

// ws holds the project with its particles (ws.ProjectFileName names it). RangeError from the
// options or the metadata, naming where the bad value came from.
SampleReport MakeSampleReport(const AnalysisSettings& settings, const MosaicState& mosaic,
                              const ReferenceLibrary& library, const ParticleState& particles,
                              const ProjectState& project, const SampleMetadata& metadata,
                              const std::optional<BlankInput>& blank, ReportOptions options);

// Loads the blank's project with its particles into blankWs, as the front end finds them.
using BlankLoader = std::function<void(Workspace& blankWs, const std::string& blankProject)>;

// The report of a loaded sample (the parts hold its project with its particles) as both
// front ends make it: its metadata from sampleFile, or
// from the sidecar beside the project when that is empty; its blank from blankProject, or the
// metadata's blank_project, loaded by loadBlank into blankWs (which must outlive nothing but
// this call). IoError naming the sidecar when the blank it names does not exist. The detection
// limits come from limitBlanks, else from the sidecar's blanks (ReportQuality.h), each loaded
// by loadBlank in turn; the recovery-corrected columns from recoveryFile, else from the
// sidecar's recovery_file (IoError naming the sidecar when that does not exist); the
// validation from truthFile, else from the sidecar's truth (the same).
SampleReport ReportOfLoadedProject(const AnalysisSettings& settings, const MosaicState& mosaic,
                                   const ReferenceLibrary& library, const ParticleState& particles,
                                   const ProjectState& project, const std::string& sampleFile,
                                   const std::string& blankProject, const BlankLoader& loadBlank,
                                   const ReportOptions& options, Workspace& blankWs,
                                   const std::vector<std::string>& limitBlanks = {},
                                   const std::string& recoveryFile = "",
                                   const std::string& truthFile = "");

// The page's input: the summary, the metadata used, the settings, and the figures given.
HtmlReportInput HtmlInputOf(const SampleReport& report, const std::string& version,
                            const std::vector<HtmlFigure>& figures);

// Writes every file of report_file into folder (created when missing) as one commit: all are
// complete under temporary names before the first takes its place, so a failure or a kill
// leaves the earlier report or this one, never a mix. A folder that is missing or holds only
// a report's files is built whole beside itself and put in place in one step (FolderSwap.h),
// so that a reader of the folder never meets a mix either. The parts are the sample's (its
// probability files are read for the ENVI image). A figure given with its Bytes is written
// into the folder under its file name, in the same commit, before the page. Returns the files
// written, in order.
std::vector<std::string> WriteSampleReport(const MosaicState& mosaic,
                                           const ReferenceLibrary& library,
                                           AnalysisResults& analysis,
                                           const ParticleState& particles,
                                           const ProjectState& project, const SampleReport& report,
                                           const std::string& folder, const std::string& version,
                                           const std::vector<HtmlFigure>& figures = {});

// The figures of a report, made while the probability maps are written (see
// ProbabilityMapsWriter): painting them takes as long as those writes.
using ReportFigureMaker = std::function<std::vector<HtmlFigure>()>;
// WriteSampleReport with the figures `makeFigures` gives, made on the calling thread while
// the image's bands are written. `figureFiles` are the file names of the figures it will
// give, for telling a folder of a report's files from any other before they exist.
std::vector<std::string> WriteSampleReport(
    const MosaicState& mosaic, const ReferenceLibrary& library, AnalysisResults& analysis,
    const ParticleState& particles, const ProjectState& project, const SampleReport& report,
    const std::string& folder, const std::string& version,
    const std::vector<std::string>& figureFiles, const ReportFigureMaker& makeFigures);

}  // namespace pelora
