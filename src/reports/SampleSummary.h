// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary a lab publishes: per polymer, size class and shape the particles found, their
// mass, and, where the sample's facts allow, the count on the whole filter and per litre of
// sample, with a procedural blank taken off.
#include <optional>
#include <string>
#include <vector>

#include "reports/ReportParticles.h"
#include "reports/SampleMetadata.h"

namespace pelora {

// One row of the tidy table: sample × polymer × size class × shape.
struct SummaryRow {
  std::string Sample, Polymer, SizeClass, Shape;
  int Count = 0;                      // particles found in the analysed area
  double MassNg = 0;                  // their mass
  std::optional<int> BlankCount;      // the blank's particles of this row (with a blank)
  int CountNet = 0;                   // Count − BlankCount, never below 0 (Count without a blank)
  std::optional<double> CountFilter;  // extrapolated to the whole filter
  std::optional<double> ConcentrationPerL;  // CountFilter per litre of sample
  bool BlankSubtracted = false;             // CountNet, CountFilter and the concentration
  // The exact 95 % Poisson interval on Count, carried to the filter and to the litre as the
  // counts are (CountIntervals.h).
  double CountLow = 0, CountHigh = 0;
  std::optional<double> CountFilterLow, CountFilterHigh;
  std::optional<double> ConcentrationLow, ConcentrationHigh;
  // The limits of detection and quantification the blanks allow, as counts in the sample's
  // analysed area (DetectionLimits.h); absent without blanks.
  std::optional<double> Lod, Loq;
  std::string LodMethod;
  bool BelowLod = false;  // Count < Lod
  // The method's recovery of this row and the counts divided by it (Recovery.h).
  std::optional<double> Recovery;
  std::optional<double> CountFilterCorrected, ConcentrationCorrected;
};

// The blank's particles and facts, when the sample has one.
struct BlankSample {
  std::vector<ReportParticle> Particles;
  SampleQuantities Quantities;
};

// Rows for every polymer × class × shape that the sample or its blank holds, polymers in
// alphabetical order, classes ascending, fibres before fragments.
//
// CountFilter = Count / fraction; with a blank, minus BlankCount / the blank's fraction and
// never below 0; absent when a fraction it needs is unknown. The concentration is CountFilter
// over the volume, absent without either.
std::vector<SummaryRow> SummarizeSample(const std::vector<ReportParticle>& particles,
                                        const SampleQuantities& sample,
                                        const std::optional<BlankSample>& blank,
                                        const std::vector<double>& sizeEdges);

}  // namespace pelora
