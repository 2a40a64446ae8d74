// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/DataTemplateSheet.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "core/CsvText.h"
#include "core/NumberFormat.h"
#include "core/platform/Platform.h"
#include "reports/PolymerNames.h"
#include "reports/TidyTables.h"

namespace pelora {

namespace {

std::string Number(double v) {
  return FormatGeneralDigits(v, 10, '.');
}

std::string Line(const std::vector<std::string>& fields) {
  std::string s;
  for (std::size_t k = 0; k < fields.size(); ++k) s += (k ? "," : "") + CsvField(fields[k]);
  return s + "\r\n";
}

std::string FullName(const ReferenceLibrary& library, const aMPtype* mp,
                     const std::string& material) {
  std::string name = PolymerFullName(material);
  if (name.empty() && mp && mp->RefIndex < library.RefSpec.size())
    name = PolymerFullName(library.RefSpec[mp->RefIndex].Group);
  return name.empty() ? material : name;
}

}  // namespace

const std::vector<std::string>& DataTemplateColumns() {
  static const std::vector<std::string> columns{
      "ParticleID", "MethodologyID", "SampleID",    "PhotoID", "SpectraID", "FinalAnalysisDate",
      "Comments",   "Polymer",       "Morphology",  "Color",   "Length",    "Width",
      "Height",     "Mass",          "SurfaceArea", "Volume",  "Tactile"};
  return columns;
}

const char* TemplateMorphology(bool fibre) {
  return fibre ? "Fiber" : "Fragment";
}

std::string DataTemplateParticlesCsv(const ReferenceLibrary& library,
                                     const ParticleState& particles, const std::string& sample,
                                     const std::vector<ReportParticle>& reportParticles,
                                     const std::string& analysisDate) {
  std::string s = Line(DataTemplateColumns());
  for (const ReportParticle& p : reportParticles) {
    const aMPtype* mp = p.Index < particles.MPlist.size() ? &particles.MPlist[p.Index] : nullptr;
    // The measurement keeps the volume in µm³ and the mass in pg.
    const std::string volume = mp ? Number(static_cast<double>(mp->Volume)) : std::string();
    const std::string mass = mp ? Number(static_cast<double>(mp->Mass) * 1e-6) : std::string();
    s += Line({CsvText(p.Id), "", CsvText(sample), "", "", analysisDate,
               mp ? CsvText(mp->Comments) : std::string(),
               CsvText(FullName(library, mp, p.Polymer)), TemplateMorphology(p.Fibre), "",
               Number(p.FeretMaxUm), Number(p.FeretMinUm), "", mass, "", volume, ""});
  }
  return s;
}

std::string ProjectAnalysisDate(const std::string& projectFile) {
  std::error_code ec;
  const auto t = std::filesystem::last_write_time(platform::PathFromUtf8(projectFile), ec);
  if (ec) return {};
  // The calendar day in UTC, from the clock itself: no C time function, so no platform's.
  const std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::file_clock::to_sys(t))};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return buf;
}

}  // namespace pelora
