// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportParticles.h"

#include "particles/ParticleReport.h"
#include "reports/Feret.h"
#include "reports/SizeClasses.h"

namespace pelora {

ReportOptions ReportOptionsOf(const ReportSettings& settings, bool includeNatural) {
  ReportOptions r;
  r.SizeEdges = settings.sizeClassEdgesUm;
  r.FibreRatio = settings.fibreRatio;
  r.IncludeNatural = includeNatural;
  return r;
}

std::vector<ReportParticle> ReportParticlesOf(const AnalysisSettings& settings,
                                              const MosaicState& mosaic,
                                              const ReferenceLibrary& library,
                                              const ParticleState& particles,
                                              const ReportOptions& options) {
  const std::vector<double> edges =
      options.SizeEdges.empty() ? DefaultSizeEdges() : options.SizeEdges;
  const double res = mosaic.FPAresolution;
  std::vector<ReportParticle> out;
  int plastic = 0, natural = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool wantPlastic = pass == 0;
    if (!wantPlastic && !options.IncludeNatural) break;
    for (std::size_t k = 0; k < particles.MPlist.size(); ++k) {
      const aMPtype& mp = particles.MPlist[k];
      if (mp.MP != wantPlastic) continue;
      ReportParticle p;
      p.Id = mp.MP ? "MP_" + std::to_string(++plastic) : "Natural_" + std::to_string(++natural);
      p.Index = k;
      p.Polymer = MaterialOf(settings, library, mp);
      p.Plastic = mp.MP;
      p.Score = mp.maxP;
      const FeretDiameters f = PixelFeret(mp.x, mp.y, res);
      p.FeretMinUm = f.Min;
      p.FeretMaxUm = f.Max;
      p.Aspect = FeretAspect(f);
      p.Fibre = IsFibre(f, options.FibreRatio);
      p.SizeClass = SizeClassOf(edges, f.Max);
      const std::size_t n = std::min(mp.x.size(), mp.y.size());
      double sx = 0, sy = 0;
      for (std::size_t j = 0; j < n; ++j) {
        sx += mp.x[j];
        sy += mp.y[j];
      }
      if (n > 0) {
        p.CentreXUm = sx / static_cast<double>(n) * res;
        p.CentreYUm = sy / static_cast<double>(n) * res;
      }
      p.Pixels = static_cast<int>(n);
      p.MassNg = static_cast<double>(mp.Mass) * 0.001;
      p.Confidence = ConfidenceOf(library, particles, mp);
      out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace pelora
