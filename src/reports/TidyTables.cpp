// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/TidyTables.h"

#include <nlohmann/json.hpp>

#include "core/CsvText.h"
#include "core/NumberFormat.h"
#include "reports/SizeClasses.h"

namespace pelora {

namespace {

using ojson = nlohmann::ordered_json;

// Ten significant digits: exact for counts, far below any lab's uncertainty otherwise.
std::string Number(double v) {
  return FormatGeneralDigits(v, 10, '.');
}

std::string Optional(const std::optional<double>& v) {
  return v ? Number(*v) : std::string();
}

ojson OptionalJson(const std::optional<double>& v) {
  return v ? ojson(*v) : ojson(nullptr);
}

std::string Line(const std::vector<std::string>& fields) {
  std::string s;
  for (std::size_t k = 0; k < fields.size(); ++k) s += (k ? "," : "") + CsvField(fields[k]);
  return s + "\r\n";
}

}  // namespace

ojson SummaryRowJson(const SummaryRow& r) {
  return {{"sample", r.Sample},
          {"polymer", r.Polymer},
          {"size_class", r.SizeClass},
          {"shape", r.Shape},
          {"count", r.Count},
          {"mass_ng", r.MassNg},
          {"blank_count", r.BlankCount ? ojson(*r.BlankCount) : ojson(nullptr)},
          {"count_net", r.CountNet},
          {"count_filter", OptionalJson(r.CountFilter)},
          {"concentration_per_l", OptionalJson(r.ConcentrationPerL)},
          {"blank_subtracted", r.BlankSubtracted},
          {"count_low", r.CountLow},
          {"count_high", r.CountHigh},
          {"count_filter_low", OptionalJson(r.CountFilterLow)},
          {"count_filter_high", OptionalJson(r.CountFilterHigh)},
          {"concentration_per_l_low", OptionalJson(r.ConcentrationLow)},
          {"concentration_per_l_high", OptionalJson(r.ConcentrationHigh)},
          {"lod_count", OptionalJson(r.Lod)},
          {"loq_count", OptionalJson(r.Loq)},
          {"below_lod", r.Lod ? ojson(r.BelowLod) : ojson(nullptr)},
          {"lod_method", r.Lod ? ojson(r.LodMethod) : ojson(nullptr)},
          {"recovery", OptionalJson(r.Recovery)},
          {"count_filter_corrected", OptionalJson(r.CountFilterCorrected)},
          {"concentration_per_l_corrected", OptionalJson(r.ConcentrationCorrected)},
          {"recovery_corrected", r.CountFilterCorrected.has_value()}};
}

namespace {

ojson QuantitiesJson(const SampleQuantities& q) {
  return {{"sample_name", q.SampleName},
          {"volume_l", OptionalJson(q.VolumeL)},
          {"filter_area_mm2", OptionalJson(q.FilterAreaMm2)},
          {"analysed_area_mm2", q.AnalysedAreaMm2},
          {"fraction_analysed", OptionalJson(q.Fraction)},
          {"fraction_computed", q.FractionComputed},
          {"analysed_area_of", q.AreaNote.empty() ? "measured pixels" : "whole tiles"},
          {"analysed_area_note", q.AreaNote.empty() ? ojson(nullptr) : ojson(q.AreaNote)}};
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string TidyCsvHeader() {
  return Line({"sample",
               "polymer",
               "size_class",
               "shape",
               "count",
               "mass_ng",
               "blank_count",
               "count_net",
               "count_filter",
               "concentration_per_l",
               "blank_subtracted",
               "count_low",
               "count_high",
               "count_filter_low",
               "count_filter_high",
               "concentration_per_l_low",
               "concentration_per_l_high",
               "lod_count",
               "loq_count",
               "below_lod",
               "lod_method",
               "recovery",
               "count_filter_corrected",
               "concentration_per_l_corrected",
               "recovery_corrected"});
}

std::string TidyCsvRows(const std::vector<SummaryRow>& rows) {
  std::string s;
  for (const SummaryRow& r : rows)
    s += Line({CsvText(r.Sample),
               CsvText(r.Polymer),
               CsvText(r.SizeClass),
               CsvText(r.Shape),
               std::to_string(r.Count),
               Number(r.MassNg),
               r.BlankCount ? std::to_string(*r.BlankCount) : std::string(),
               std::to_string(r.CountNet),
               Optional(r.CountFilter),
               Optional(r.ConcentrationPerL),
               r.BlankSubtracted ? "true" : "false",
               Number(r.CountLow),
               Number(r.CountHigh),
               Optional(r.CountFilterLow),
               Optional(r.CountFilterHigh),
               Optional(r.ConcentrationLow),
               Optional(r.ConcentrationHigh),
               Optional(r.Lod),
               Optional(r.Loq),
               r.Lod ? (r.BelowLod ? "true" : "false") : "",
               r.Lod ? r.LodMethod : "",
               Optional(r.Recovery),
               Optional(r.CountFilterCorrected),
               Optional(r.ConcentrationCorrected),
               r.CountFilterCorrected ? "true" : "false"});
  return s;
}

std::string SummaryJsonText(const std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                            const std::optional<SampleQuantities>& blank,
                            const std::vector<double>& sizeEdges, double fibreRatio,
                            const std::string& version) {
  ojson j;
  j["sample"] = sample.SampleName;
  j["program_version"] = version;
  j["metadata"] = QuantitiesJson(sample);
  j["blank"] = blank ? QuantitiesJson(*blank) : ojson(nullptr);
  j["size_edges_um"] = sizeEdges;
  j["fibre_ratio"] = fibreRatio;
  ojson a = ojson::array();
  for (const SummaryRow& r : rows) a.push_back(SummaryRowJson(r));
  j["rows"] = a;
  return j.dump(2) + "\n";
}

std::string ExtendedParticlesCsv(const std::string& sample,
                                 const std::vector<ReportParticle>& particles) {
  std::string s = Line({"sample",
                        "id",
                        "polymer",
                        "plastic",
                        "score",
                        "feret_min_um",
                        "feret_max_um",
                        "aspect",
                        "shape",
                        "size_class",
                        "centre_x_um",
                        "centre_y_um",
                        "pixels",
                        "mass_ng",
                        "best_reference",
                        "best_score",
                        "second_reference",
                        "second_score",
                        "margin",
                        "above_threshold"});
  for (const ReportParticle& p : particles) {
    std::vector<std::string> f = {CsvText(sample),          CsvText(p.Id),
                                  CsvText(p.Polymer),       p.Plastic ? "true" : "false",
                                  Number(p.Score),          Number(p.FeretMinUm),
                                  Number(p.FeretMaxUm),     Number(p.Aspect),
                                  ShapeName(p.Fibre),       CsvText(p.SizeClass),
                                  Number(p.CentreXUm),      Number(p.CentreYUm),
                                  std::to_string(p.Pixels), Number(p.MassNg)};
    const std::optional<ParticleConfidence>& c = p.Confidence;
    f.push_back(c ? CsvText(c->BestReference) : "");
    f.push_back(c ? Number(c->BestScore) : "");
    f.push_back(c && c->SecondReference ? CsvText(*c->SecondReference) : "");
    f.push_back(c ? Optional(c->SecondScore) : "");
    f.push_back(c ? Number(c->Margin) : "");
    f.push_back(c ? Number(c->AboveThreshold) : "");
    s += Line(f);
  }
  return s;
}

}  // namespace pelora
