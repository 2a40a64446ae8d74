// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliReports.h"

#include <cstdio>
#include <functional>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "project/ProjectParticles.h"

namespace pelora {

ReportOptions ReportCliOptions::Resolved(const ReportSettings& settings) const {
  ReportOptions r = ReportOptionsOf(settings, AllParticles);
  if (!SizeEdges.empty()) r.SizeEdges = ParseSizeClassEdges(SizeEdges, "--size-edges");
  if (FibreRatio) r.FibreRatio = *FibreRatio;
  return r;
}

namespace {

// The option's text against the settings' one check; the message, empty when it passes.
CLI::Validator SettingCheck(const std::function<void(const std::string&)>& check) {
  return CLI::Validator(
      [check](std::string& text) {
        try {
          check(text);
          return std::string();
        } catch (const Error& e) {
          return std::string(e.what());
        }
      },
      "");
}

}  // namespace

void AddReportOptions(CLI::App& cmd, ReportCliOptions& o) {
  cmd.add_option("--size-edges", o.SizeEdges,
                 "size class edges by maximum Feret in micrometres, ascending, comma-separated, "
                 "or a preset: california (1,20,212,500) or standard "
                 "(10,20,50,100,200,500,1000,5000; default: the options window's, else "
                 "standard); a class holds its lower edge")
      ->check(SettingCheck([](const std::string& t) { ParseSizeClassEdges(t, "--size-edges"); }));
  cmd.add_option("--fibre-ratio", o.FibreRatio,
                 "a fibre when the maximum Feret is at least this times the minimum, above 1 "
                 "(default: the options window's, else 3)")
      ->check(SettingCheck([](const std::string& t) {
        const auto v = TryParseFloat(t);
        if (!v) throw ConvertError("--fibre-ratio: '" + t + "' is not a number");
        CheckFibreRatio(*v, "--fibre-ratio");
      }));
  cmd.add_option("--pipeline", o.Pipeline, "vex (default) or kol, when the particles are found")
      ->check(CLI::IsMember({"vex", "kol"}));
  cmd.add_flag("--all-particles", o.AllParticles, "natural particles as well as the plastic ones");
}

void LoadProjectWithParticles(Workspace& ws, CliContext& ctx, const std::string& project,
                              const std::string& pmp, const ReportCliOptions& o) {
  ctx.Prepare(ws.User);
  LoadProjectWithParticles(ws, ctx.Host, project, pmp,
                           o.AllParticles ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP,
                           o.Pipeline == "kol" ? Pipeline::KOL : Pipeline::VEX);
}

SampleReport ReportOfProject(const AnalysisSettings& settings, const MosaicState& mosaic,
                             const ReferenceLibrary& library, const ParticleState& particles,
                             const ProjectState& project, CliContext& ctx,
                             const std::string& sampleFile, const std::string& blankProject,
                             const std::string& blankPmp, const ReportCliOptions& o,
                             const ReportOptions& options, Workspace& blankWs,
                             const std::vector<std::string>& limitBlanks,
                             const std::string& recoveryFile, const std::string& truthFile) {
  SampleReport report = ReportOfLoadedProject(
      settings, mosaic, library, particles, project, sampleFile, blankProject,
      [&](Workspace& blank, const std::string& file) {
        // The particle file given is the subtracted blank's; further blanks find theirs anew.
        LoadProjectWithParticles(blank, ctx, file, file == blankProject ? blankPmp : "", o);
      },
      options, blankWs, limitBlanks, recoveryFile, truthFile);
  // The counts per filter and per litre rest on the area: one that may count padding is said.
  if (!report.Sample.AreaNote.empty())
    std::fprintf(stderr, "pelora-cli: warning: %s: %s\n", report.ProjectFile.c_str(),
                 report.Sample.AreaNote.c_str());
  if (report.Blank && !report.Blank->AreaNote.empty())
    std::fprintf(stderr, "pelora-cli: warning: %s: %s\n", report.BlankProjectFile.c_str(),
                 report.Blank->AreaNote.c_str());
  return report;
}

}  // namespace pelora
