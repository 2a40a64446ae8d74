// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportValidation.h"

#include "core/NumberFormat.h"
#include "reports/HtmlReport.h"
#include "reports/TruthGeoJson.h"
#include "reports/ValidationReport.h"

namespace pelora {

std::vector<TruthParticle> ReadKnownParticles(const std::string& truthFile, double pixelSideUm) {
  return IsGeoJsonTruthFile(truthFile) ? ReadTruthGeoJson(truthFile, pixelSideUm)
                                       : ReadTruthFile(truthFile);
}

void AddValidationTo(SampleReport& report, const MosaicState& mosaic,
                     const ReferenceLibrary& library, const ParticleState& particles,
                     const std::string& truthFile) {
  const std::vector<TruthParticle> known = ReadKnownParticles(truthFile, mosaic.FPAresolution);
  ValidationOptions o;
  o.SizeEdges = report.Options.SizeEdges;
  o.PixelSideUm = mosaic.FPAresolution;
  report.Validation =
      ValidateParticles(known, FoundParticlesOf(library, particles, true), library, o);
  report.TruthFile = truthFile;
}

std::string ReportValidationPage(const SampleReport& report, const std::string& version) {
  if (!report.Validation) return {};
  return ValidationHtmlPage(
      *report.Validation,
      ValidationSources{report.ProjectFile, report.TruthFile, report.ParticleFile, version});
}

std::string ValidationSectionHtml(const SampleReport& report) {
  if (!report.Validation) return {};
  const Figures& f = report.Validation->Overall;
  auto pct = [](double v) { return FormatFixed(100 * v, 1, '.') + " %"; };
  std::string h = "<h2>Validation against known particles</h2>\n";
  h += "<p>Against the " + std::to_string(f.Known) + " known particles of " +
       HtmlEscape(report.TruthFile) + ", " + std::to_string(f.Found) +
       " particles found (plastic and natural, matched when their pixels overlap by an "
       "intersection over union of at least " +
       FormatGeneral(kValidationMinIoU, '.') + "): precision " + pct(f.Precision()) + ", recall " +
       pct(f.Recall()) + ", F1 " + pct(f.F1()) + "; " +
       std::to_string(report.Validation->Missed.size()) + " missed, " +
       std::to_string(report.Validation->Extra.size()) + " extra, " +
       std::to_string(report.Validation->WrongPolymer.size()) + " of another polymer.</p>\n";
  h += std::string(
           "<p>By polymer and size class, the confusion of polymers and the lists: <a "
           "href=\"") +
       report_file::ValidationPage + "\">" + report_file::ValidationPage + "</a>.</p>\n";
  return h;
}

}  // namespace pelora
