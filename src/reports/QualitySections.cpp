// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/QualitySections.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "reports/HtmlReport.h"

namespace pelora {

namespace {

std::string Num(double v) {
  return FormatGeneralDigits(v, 4, '.');
}

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + HtmlEscape(text) + "</td>";
}

std::string Range(const std::optional<double>& low, const std::optional<double>& high) {
  if (!low || !high) return "\u2013";
  return Num(*low) + " \u2013 " + Num(*high);
}

std::string Opt(const std::optional<double>& v) {
  return v ? Num(*v) : std::string("\u2013");
}

}  // namespace

std::vector<const ReportParticle*> ParticlesForReview(
    const std::vector<ReportParticle>& particles) {
  std::vector<const ReportParticle*> out;
  for (const ReportParticle& p : particles)
    if (p.Confidence && p.Confidence->Margin < kReviewMargin) out.push_back(&p);
  std::stable_sort(out.begin(), out.end(), [](const ReportParticle* a, const ReportParticle* b) {
    return a->Confidence->Margin < b->Confidence->Margin;
  });
  return out;
}

std::string QualitySectionsHtml(const std::vector<SummaryRow>& rows,
                                const std::vector<ReportParticle>& particles) {
  const bool limits =
      std::any_of(rows.begin(), rows.end(), [](const SummaryRow& r) { return r.Lod.has_value(); });
  std::string h =
      "<h2>Uncertainty and detection limits</h2>\n<table>\n<tr><th>Polymer</th><th>Size class "
      "[\u00B5m]</th><th>Shape</th><th>Count</th><th>95 % interval</th><th>On filter, 95 "
      "%</th><th>Per L, 95 %</th>";
  if (limits) h += "<th>LOD</th><th>LOQ</th>";
  h += "</tr>\n";
  for (const SummaryRow& r : rows) {
    const std::string count = std::to_string(r.Count) + (r.Lod && r.BelowLod ? " (< LOD)" : "");
    h += "<tr>" + Cell(r.Polymer) + Cell(r.SizeClass) + Cell(r.Shape) + Cell(count, true) +
         Cell(Num(r.CountLow) + " \u2013 " + Num(r.CountHigh), true) +
         Cell(Range(r.CountFilterLow, r.CountFilterHigh), true) +
         Cell(Range(r.ConcentrationLow, r.ConcentrationHigh), true);
    if (limits) h += Cell(Opt(r.Lod), true) + Cell(Opt(r.Loq), true);
    h += "</tr>\n";
  }
  h += "</table>\n<p class=\"note\">Exact (Garwood) 95 % Poisson intervals on the count found, "
       "scaled to the filter and the litre as the count is.";
  if (limits) {
    const auto r = std::find_if(rows.begin(), rows.end(),
                                [](const SummaryRow& x) { return x.Lod.has_value(); });
    h += " Limits in particles in the analysed area, per polymer, size class and shape, from "
         "the blanks (" +
         HtmlEscape(r->LodMethod.substr(r->LodMethod.rfind(" of ") + 4)) +
         "): mean + 3.29 sd and mean + 10 sd with three blanks or more, else the 95 % upper "
         "Poisson limit.";
  }
  h += "</p>\n";

  if (std::any_of(rows.begin(), rows.end(),
                  [](const SummaryRow& r) { return r.Recovery.has_value(); })) {
    h += "<h2>Recovery-corrected</h2>\n<table>\n<tr><th>Polymer</th><th>Size class "
         "[\u00B5m]</th><th>Shape</th><th>Recovery</th><th>Count on filter, "
         "corrected</th><th>Per L, corrected</th></tr>\n";
    for (const SummaryRow& r : rows)
      h += "<tr>" + Cell(r.Polymer) + Cell(r.SizeClass) + Cell(r.Shape) +
           Cell(r.Recovery ? Num(*r.Recovery * 100) + " %" : "\u2013", true) +
           Cell(Opt(r.CountFilterCorrected), true) + Cell(Opt(r.ConcentrationCorrected), true) +
           "</tr>\n";
    h += "</table>\n<p class=\"note\">Corrected = uncorrected / recovery, from the spiked "
         "samples' found over added particles; the uncorrected counts above stay the "
         "result.</p>\n";
  }

  const std::vector<const ReportParticle*> review = ParticlesForReview(particles);
  h += "<h2>Identifications to review</h2>\n";
  if (review.empty()) {
    h += "<p>No particle's best score lies within " + Num(kReviewMargin) +
         " of another material's.</p>\n";
  } else {
    h += "<table>\n<tr><th>Particle</th><th>Polymer</th><th>Best reference</th><th>Score</th>"
         "<th>Next material's reference</th><th>Its score</th><th>Margin</th><th>Above "
         "threshold</th></tr>\n";
    for (const ReportParticle* p : review) {
      const ParticleConfidence& c = *p->Confidence;
      h += "<tr>" + Cell(p->Id) + Cell(p->Polymer) + Cell(c.BestReference) +
           Cell(Num(c.BestScore), true) + Cell(c.SecondReference.value_or("\u2013")) +
           Cell(Opt(c.SecondScore), true) + Cell(Num(c.Margin), true) +
           Cell(Num(c.AboveThreshold), true) + "</tr>\n";
    }
    h += "</table>\n";
  }
  h += "<p class=\"note\">Margin: the best score less the best score of a reference of another "
       "material group at the particle's best pixel; listed when below " +
       Num(kReviewMargin) + ".</p>\n";
  return h;
}

}  // namespace pelora
