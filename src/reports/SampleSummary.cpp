// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SampleSummary.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "reports/CountIntervals.h"
#include "reports/SizeClasses.h"

namespace pelora {

namespace {

struct Tally {
  int Count = 0, Blank = 0;
  double MassNg = 0;
};

}  // namespace

std::vector<SummaryRow> SummarizeSample(const std::vector<ReportParticle>& particles,
                                        const SampleQuantities& sample,
                                        const std::optional<BlankSample>& blank,
                                        const std::vector<double>& sizeEdges) {
  const std::vector<std::string> labels =
      SizeClassLabels(sizeEdges.empty() ? DefaultSizeEdges() : sizeEdges);
  auto classRank = [&](const std::string& label) {
    return static_cast<std::size_t>(std::find(labels.begin(), labels.end(), label) -
                                    labels.begin());
  };
  // polymer, class rank, fragment (fibres first)
  using Key = std::tuple<std::string, std::size_t, bool>;
  std::map<Key, Tally> tallies;
  for (const ReportParticle& p : particles) {
    Tally& t = tallies[{p.Polymer, classRank(p.SizeClass), !p.Fibre}];
    ++t.Count;
    t.MassNg += p.MassNg;
  }
  if (blank)
    for (const ReportParticle& p : blank->Particles)
      ++tallies[{p.Polymer, classRank(p.SizeClass), !p.Fibre}].Blank;
  std::vector<SummaryRow> rows;
  for (const auto& [key, t] : tallies) {
    SummaryRow r;
    r.Sample = sample.SampleName;
    r.Polymer = std::get<0>(key);
    r.SizeClass = labels.at(std::get<1>(key));
    r.Shape = ShapeName(!std::get<2>(key));
    r.Count = t.Count;
    r.MassNg = t.MassNg;
    r.CountNet = t.Count;
    if (sample.Fraction) r.CountFilter = t.Count / *sample.Fraction;
    if (blank) {
      r.BlankCount = t.Blank;
      r.CountNet = std::max(0, t.Count - t.Blank);
      r.BlankSubtracted = true;
      if (r.CountFilter && blank->Quantities.Fraction)
        r.CountFilter = std::max(0.0, *r.CountFilter - t.Blank / *blank->Quantities.Fraction);
      else
        r.CountFilter.reset();
    }
    if (r.CountFilter && sample.VolumeL) r.ConcentrationPerL = *r.CountFilter / *sample.VolumeL;
    rows.push_back(std::move(r));
  }
  AddCountIntervals(rows, sample, blank ? blank->Quantities.Fraction : std::nullopt);
  return rows;
}

}  // namespace pelora
