// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Validation.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"
#include "reports/Feret.h"
#include "reports/PolymerNames.h"
#include "reports/SizeClasses.h"

namespace pelora {

namespace {

std::string Key(const std::string& s) {
  return ToLower(Trim(s));
}

double MaxFeretUm(const std::vector<std::pair<int, int>>& pixels, double side) {
  std::vector<std::int32_t> x, y;
  for (const auto& [px, py] : pixels) {
    x.push_back(px);
    y.push_back(py);
  }
  return PixelFeret(x, y, side).Max;
}

}  // namespace

std::vector<FoundParticle> FoundParticlesOf(const ReferenceLibrary& library,
                                            const ParticleState& particles, bool includeNatural) {
  std::vector<FoundParticle> out;
  int plastic = 0, natural = 0;
  for (int pass = 0; pass < (includeNatural ? 2 : 1); ++pass)
    for (const aMPtype& mp : particles.MPlist) {
      if (mp.MP != (pass == 0)) continue;
      FoundParticle f;
      f.Id = mp.MP ? "MP_" + std::to_string(++plastic) : "Natural_" + std::to_string(++natural);
      f.RefIndex = mp.RefIndex;
      if (mp.RefIndex < library.RefSpec.size()) {
        f.Heading = library.RefSpec[mp.RefIndex].Heading;
        f.Group = library.RefSpec[mp.RefIndex].Group;
      }
      f.Score = mp.maxP;
      for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
        f.Pixels.emplace_back(mp.x[k], mp.y[k]);
      out.push_back(std::move(f));
    }
  return out;
}

bool PolymerAgrees(const std::string& knownPolymer, const FoundParticle& found) {
  const std::string k = Key(knownPolymer);
  if (k.empty()) return false;
  if (k == Key(found.Group) || k == Key(found.Heading)) return true;
  const std::string full = PolymerFullName(knownPolymer);
  const std::string fullKey = Key(full.empty() ? knownPolymer : full);
  for (const std::string& name : {found.Group, found.Heading}) {
    const std::string f = PolymerFullName(name);
    if (!f.empty() && Key(f) == fullKey) return true;
  }
  return false;
}

std::string FoundLabel(const FoundParticle& found) {
  return Key(found.Group).empty() ? Key(found.Heading) : Key(found.Group);
}

ValidationResult ValidateParticles(const std::vector<TruthParticle>& known,
                                   const std::vector<FoundParticle>& found,
                                   const ReferenceLibrary& library,
                                   const ValidationOptions& options) {
  ValidationResult v;
  v.Known = known;
  v.Found = found;
  v.Target = options.Target;

  // Overlaps: every pixel belongs to at most one known particle (the truth file says so).
  std::map<std::pair<int, int>, std::size_t> knownAt;
  for (std::size_t k = 0; k < known.size(); ++k)
    for (const auto& px : known[k].Pixels) knownAt[px] = k;
  std::vector<ValidationMatch> candidates;
  for (std::size_t f = 0; f < found.size(); ++f) {
    std::map<std::size_t, int> common;
    for (const auto& px : found[f].Pixels)
      if (const auto it = knownAt.find(px); it != knownAt.end()) ++common[it->second];
    for (const auto& [k, inter] : common) {
      const double uni =
          static_cast<double>(known[k].Pixels.size() + found[f].Pixels.size()) - inter;
      const double iou = uni > 0 ? inter / uni : 0;
      if (iou >= kValidationMinIoU) candidates.push_back({k, f, iou, false});
    }
  }
  // Best overlaps first, each particle in one match at most; ties in list order, so that the
  // result does not hang on the order of a container.
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const ValidationMatch& a, const ValidationMatch& b) { return a.IoU > b.IoU; });
  std::vector<long> knownMatch(known.size(), -1), foundMatch(found.size(), -1);
  for (ValidationMatch m : candidates) {
    if (knownMatch[m.Known] >= 0 || foundMatch[m.Found] >= 0) continue;
    m.SamePolymer = PolymerAgrees(known[m.Known].Polymer, found[m.Found]);
    knownMatch[m.Known] = foundMatch[m.Found] = static_cast<long>(v.Matches.size());
    v.Matches.push_back(m);
  }
  std::sort(v.Matches.begin(), v.Matches.end(),
            [](const ValidationMatch& a, const ValidationMatch& b) { return a.Known < b.Known; });
  for (std::size_t m = 0; m < v.Matches.size(); ++m) {
    knownMatch[v.Matches[m].Known] = static_cast<long>(m);
    foundMatch[v.Matches[m].Found] = static_cast<long>(m);
  }

  const std::vector<double> edges =
      options.SizeEdges.empty() ? DefaultSizeEdges() : options.SizeEdges;
  v.SizeClassOrder = SizeClassLabels(edges);
  for (std::size_t k = 0; k < known.size(); ++k) {
    const long m = knownMatch[k];
    const bool tp = m >= 0 && v.Matches[static_cast<std::size_t>(m)].SamePolymer;
    const std::string polymer = Key(known[k].Polymer);
    const std::string cls = SizeClassOf(edges, MaxFeretUm(known[k].Pixels, options.PixelSideUm));
    for (Figures* f : {&v.Overall, &v.ByPolymer[polymer], &v.BySizeClass[cls]}) {
      ++f->Known;
      f->KnownRight += tp ? 1 : 0;
    }
    if (m < 0) {
      v.Missed.push_back(k);
      ++v.Confusion[polymer][kConfusionMissed];
    } else {
      const ValidationMatch& mm = v.Matches[static_cast<std::size_t>(m)];
      ++v.Confusion[polymer][mm.SamePolymer ? polymer : FoundLabel(found[mm.Found])];
      if (!mm.SamePolymer) v.WrongPolymer.push_back(static_cast<std::size_t>(m));
    }
  }
  for (std::size_t f = 0; f < found.size(); ++f) {
    const long m = foundMatch[f];
    const bool tp = m >= 0 && v.Matches[static_cast<std::size_t>(m)].SamePolymer;
    const std::string label = tp ? Key(known[v.Matches[static_cast<std::size_t>(m)].Known].Polymer)
                                 : FoundLabel(found[f]);
    const std::string cls = SizeClassOf(edges, MaxFeretUm(found[f].Pixels, options.PixelSideUm));
    for (Figures* fig : {&v.Overall, &v.ByPolymer[label], &v.BySizeClass[cls]}) {
      ++fig->Found;
      fig->FoundRight += tp ? 1 : 0;
    }
    if (m < 0) {
      v.Extra.push_back(f);
      ++v.Confusion[kConfusionExtra][label];
    }
  }
  if (options.Sweep) {
    const int steps = static_cast<int>(std::lround(1.0 / options.SweepStep));
    std::vector<std::size_t> refs;
    for (const FoundParticle& f : found)
      if (std::find(refs.begin(), refs.end(), f.RefIndex) == refs.end()) refs.push_back(f.RefIndex);
    std::sort(refs.begin(), refs.end());
    for (std::size_t r : refs) {
      ReferenceSweep s;
      s.RefIndex = r;
      FoundParticle asRef;
      if (r < library.RefSpec.size()) {
        s.Heading = library.RefSpec[r].Heading;
        s.FirstThreshold = library.RefSpec[r].t[0];
        asRef.Heading = library.RefSpec[r].Heading;
        asRef.Group = library.RefSpec[r].Group;
      }
      int knownOfRef = 0;
      for (const TruthParticle& k : known) knownOfRef += PolymerAgrees(k.Polymer, asRef) ? 1 : 0;
      for (int step = 0; step <= steps; ++step) {
        SweepStep st;
        st.Threshold = std::min(1.0, std::round(step * options.SweepStep * 1e9) / 1e9);
        st.At.Known = knownOfRef;
        for (std::size_t f = 0; f < found.size(); ++f) {
          if (found[f].RefIndex != r || found[f].Score < st.Threshold) continue;
          ++st.At.Found;
          const long m = foundMatch[f];
          if (m >= 0 && v.Matches[static_cast<std::size_t>(m)].SamePolymer) {
            ++st.At.FoundRight;
            ++st.At.KnownRight;
          }
        }
        if (s.LowestThresholdForTarget < 0 && st.At.Found > 0 &&
            st.At.Precision() >= options.Target)
          s.LowestThresholdForTarget = st.Threshold;
        s.Steps.push_back(st);
      }
      v.Sweep.push_back(std::move(s));
    }
  }
  return v;
}

}  // namespace pelora
