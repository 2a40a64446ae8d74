#include "cli/CliReports.h"

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "particles/CalculateParticles.h"
#include "particles/ParticleFile.h"
#include "project/ProjectLoad.h"
#include "reports/SizeClasses.h"

namespace pelora {

ReportOptions ReportCliOptions::Resolved() const {
  ReportOptions r;
  r.FibreRatio = FibreRatio;
  r.IncludeNatural = AllParticles;
  if (!SizeEdges.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = SizeEdges.find(',', start);
      const std::string part = SizeEdges.substr(start, comma - start);
      const auto v = TryParseFloat(part);
      if (!v) throw CLI::ValidationError("--size-edges", "'" + part + "' is not a number");
      r.SizeEdges.push_back(*v);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    try {
      CheckSizeEdges(r.SizeEdges, "--size-edges");
    } catch (const RangeError& e) {
      throw CLI::ValidationError(e.what());
    }
  }
  return r;
}

void AddReportOptions(CLI::App& cmd, ReportCliOptions& o) {
  cmd.add_option("--size-edges", o.SizeEdges,
                 "size class edges by maximum Feret in micrometres, ascending, comma-separated "
                 "(default 10,20,50,100,200,500,1000,5000); a class holds its lower edge");
  cmd.add_option("--fibre-ratio", o.FibreRatio,
                 "a fibre when the maximum Feret is at least this times the minimum (default 3)")
      ->check(CLI::Range(1.0, 1e6));
  cmd.add_option("--pipeline", o.Pipeline, "vex (default) or kol, when the particles are found")
      ->check(CLI::IsMember({"vex", "kol"}));
  cmd.add_flag("--all-particles", o.AllParticles, "natural particles as well as the plastic ones");
}

void LoadProjectWithParticles(Workspace& ws, CliContext& ctx, const std::string& project,
                              const std::string& pmp, const ReportCliOptions& o) {
  ctx.Prepare(ws);
  if (!LoadProject(ws, ctx.Host, project).Loaded)
    throw IoError("'" + project + "': the project could not be loaded");
  if (!pmp.empty()) {
    LoadParticleFile(ws, pmp,
                     o.AllParticles ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP);
    return;
  }
  if (!CalculateParticles(ws, ctx.Host, o.Pipeline == "kol" ? Pipeline::KOL : Pipeline::VEX,
                          CalculateOrigin::Batch))
    throw Error("'" + project + "': no particle detection was possible");
}

SampleReport ReportOfProject(const Workspace& ws, CliContext& ctx, const std::string& sampleFile,
                             const std::string& blankProject, const std::string& blankPmp,
                             const ReportCliOptions& o, const ReportOptions& options,
                             Workspace& blankWs) {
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
    LoadProjectWithParticles(blankWs, ctx, blank, blankPmp, o);
    blankInput = BlankInput{&blankWs, ReadSampleMetadataOf(blank), blank};
  }
  return MakeSampleReport(ws, meta, blankInput, options);
}

}  // namespace pelora
