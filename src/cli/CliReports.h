// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the report commands (report, summary) share: the options of the summary, and a
// project loaded with its particles, found anew or read from a particle file.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/CliContext.h"
#include "cli/JsonOutput.h"
#include "core/ReportSettings.h"
#include "core/Workspace.h"
#include "reports/SampleReport.h"

namespace pelora {

struct ReportCliOptions {
  std::string SizeEdges;             // "10,20,50" in µm; empty: the user's settings
  std::optional<double> FibreRatio;  // none: the user's settings
  std::string Pipeline = "vex";
  bool AllParticles = false;
  // The options over `settings`, the report settings of the user (UserReport.ini, as the
  // options window keeps them) for what is not given.
  ReportOptions Resolved(const ReportSettings& settings) const;
};

// --size-edges, --fibre-ratio, --pipeline, --all-particles; the edges and the ratio are
// checked as they are read, before any file is.
void AddReportOptions(CLI::App& cmd, ReportCliOptions& o);

// Loads the project and gives it its particles: read from pmp when given, else found by
// the pipeline as `detect` finds them.
void LoadProjectWithParticles(Workspace& ws, CliContext& ctx, const std::string& project,
                              const std::string& pmp, const ReportCliOptions& o);

// The report of a loaded sample (options: o.Resolved(ws.User.Report); the parts hold the project
// with its particles): its sidecar (sampleFile, or the one beside the project), its blank
// (blankProject, or the sidecar's), loaded into `blankWs` when there is one.
SampleReport ReportOfProject(const AnalysisSettings& settings, const MosaicState& mosaic,
                             const ReferenceLibrary& library, const ParticleState& particles,
                             const ProjectState& project, CliContext& ctx,
                             const std::string& sampleFile, const std::string& blankProject,
                             const std::string& blankPmp, const ReportCliOptions& o,
                             const ReportOptions& options, Workspace& blankWs,
                             const std::vector<std::string>& limitBlanks = {},
                             const std::string& recoveryFile = "",
                             const std::string& truthFile = "");

}  // namespace pelora
