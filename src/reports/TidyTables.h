// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary and the particles as tidy tables for R and pandas: UTF-8, RFC 4180 CSV (comma
// between fields, CR LF, fields quoted when they hold a comma, quote or line break), numbers
// always with a decimal point whatever the decimal separator of the run, a value that cannot
// be known left empty (null in JSON), never 0.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "reports/SampleSummary.h"

namespace pelora {

// sample,polymer,size_class,shape,count,mass_ng,blank_count,count_net,count_filter,
// concentration_per_l,blank_subtracted, then (appended, so that scripts reading the first
// columns keep working) count_low,count_high,count_filter_low,count_filter_high,
// concentration_per_l_low,concentration_per_l_high (95 % exact Poisson), lod_count,loq_count,
// below_lod,lod_method (from the blanks), recovery,count_filter_corrected,
// concentration_per_l_corrected,recovery_corrected (from spiked samples)
std::string TidyCsvHeader();
// The rows without the header line, so that many samples' rows join under one header.
std::string TidyCsvRows(const std::vector<SummaryRow>& rows);
inline std::string TidyCsv(const std::vector<SummaryRow>& rows) {
  return TidyCsvHeader() + TidyCsvRows(rows);
}

// A row as a JSON object with the CSV's column names as keys, in the CSV's order; null where
// the CSV leaves a field empty.
nlohmann::ordered_json SummaryRowJson(const SummaryRow& row);

// The summary as one JSON document: the sample, the facts used, the settings, the rows.
std::string SummaryJsonText(const std::vector<SummaryRow>& rows, const SampleQuantities& sample,
                            const std::optional<SampleQuantities>& blank,
                            const std::vector<double>& sizeEdges, double fibreRatio,
                            const std::string& version);

// sample,id,polymer,plastic,score,feret_min_um,feret_max_um,aspect,shape,size_class,
// centre_x_um,centre_y_um,pixels,mass_ng, then the identification's confidence
// (ParticleConfidence.h): best_reference,best_score,second_reference,second_score,margin,
// above_threshold, empty where the max-fit map is not at hand
std::string ExtendedParticlesCsv(const std::string& sample,
                                 const std::vector<ReportParticle>& particles);

// A CSV field quoted when it must be.
std::string CsvField(const std::string& text);

}  // namespace pelora
