// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sample report's validation against known particles: the same comparison as the
// `validate` command (every particle found, plastic and natural, matched by pixel overlap),
// written as its own page beside the report and linked from the report's page.
#include <string>
#include <vector>

#include "particles/TruthFile.h"
#include "reports/SampleReport.h"

namespace pelora {

namespace report_file {
inline constexpr const char* ValidationPage = "validation.html";
}  // namespace report_file

// The known particles of a truth file: CSV (TruthFile.h) or GeoJSON outlines in µm
// (TruthGeoJson.h), turned into pixels of pixelSideUm. Errors name the file.
std::vector<TruthParticle> ReadKnownParticles(const std::string& truthFile, double pixelSideUm);

// Validates the report's particles (the parts are the sample's) against the truth file with
// the report's size classes; report.Validation and report.TruthFile hold the result.
void AddValidationTo(SampleReport& report, const MosaicState& mosaic,
                     const ReferenceLibrary& library, const ParticleState& particles,
                     const std::string& truthFile);

// The validation page of a report that holds one (version: the program's).
std::string ReportValidationPage(const SampleReport& report, const std::string& version);

// The report page's section on the validation: the overall figures and the link to its page;
// empty without one.
std::string ValidationSectionHtml(const SampleReport& report);

}  // namespace pelora
