// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particles of a sample as the report counts them: the particle list's material, score
// and mass, with the Feret diameters of the pixel outline, the shape and the size class.
#include <string>
#include <vector>

#include "core/ReportSettings.h"
#include "core/Workspace.h"
#include "reports/ParticleConfidence.h"

namespace pelora {

struct ReportOptions {
  std::vector<double> SizeEdges;  // µm, ascending; empty: the defaults
  double FibreRatio = 3.0;
  bool IncludeNatural = false;  // natural particles as well as the plastic ones
};

// The user's report settings (the options window's) as the options of a report.
ReportOptions ReportOptionsOf(const ReportSettings& settings, bool includeNatural);

struct ReportParticle {
  std::string Id;         // "MP_1", "Natural_1", as in the particle report
  std::size_t Index = 0;  // in MPlist
  std::string Polymer;    // the particle report's material: heading, or group when joined
  bool Plastic = true;
  double Score = 0;
  double FeretMinUm = 0, FeretMaxUm = 0;
  double Aspect = 0;  // max over min Feret
  bool Fibre = false;
  std::string SizeClass;
  double CentreXUm = 0, CentreYUm = 0;  // the mean of the pixel centres
  int Pixels = 0;
  double MassNg = 0;
  std::optional<ParticleConfidence> Confidence;  // none without the max-fit map
};

// The plastic particles in list order, then (with IncludeNatural) the natural ones, so the
// ids run as in the particle report.
std::vector<ReportParticle> ReportParticlesOf(const AnalysisSettings& settings,
                                              const MosaicState& mosaic,
                                              const ReferenceLibrary& library,
                                              const ParticleState& particles,
                                              const ReportOptions& options);

}  // namespace pelora
