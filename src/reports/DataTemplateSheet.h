// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particle sheet of the California drinking-water microplastics data template (the one the
// Microplastic Data Portal's validator reads), filled with what the program knows of each
// particle, so that a lab submits the report's particles without a spreadsheet step.
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "reports/ReportParticles.h"

namespace pelora {

// The sheet's columns, in the template's order.
const std::vector<std::string>& DataTemplateColumns();

// The template's morphology word for a particle: "Fiber" or "Fragment" (the program tells no
// sphere, film or foam apart).
const char* TemplateMorphology(bool fibre);

// The sheet as CSV (CR LF): ParticleID the report's id, SampleID the sample's name, Polymer the
// full name of the particle's material (its heading, else its reference's group; the material
// as reported when neither is a known polymer), Morphology, Length and Width the largest and
// smallest Feret diameter in µm, Volume in µm³ and Mass in µg from the particle measurement,
// Comments the particle's own, FinalAnalysisDate `analysisDate` (YYYY-MM-DD); the other columns
// empty.
std::string DataTemplateParticlesCsv(const ReferenceLibrary& library,
                                     const ParticleState& particles, const std::string& sample,
                                     const std::vector<ReportParticle>& reportParticles,
                                     const std::string& analysisDate);

// The date the project was last saved, its analysis date (YYYY-MM-DD, UTC); empty when the
// file cannot be read.
std::string ProjectAnalysisDate(const std::string& projectFile);

}  // namespace pelora
