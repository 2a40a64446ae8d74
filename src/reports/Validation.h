// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well a run found particles whose identity is known: the found particles matched one to
// one with the known ones by pixel overlap, and from the matches the precision, recall and F1
// per polymer and per size class, the confusion of polymers, the lists of missed, extra and
// wrongly named particles, and a sweep of each reference's threshold over the found particles'
// scores.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "particles/TruthFile.h"

namespace pelora {

// A found and a known particle are one when their pixels' intersection over union reaches this.
inline constexpr double kValidationMinIoU = 0.5;

struct FoundParticle {
  std::string Id;  // "MP_1", "Natural_1", as the reports name it
  std::size_t RefIndex = 0;
  std::string Heading, Group;  // of its reference
  double Score = 0;            // its best probability
  std::vector<std::pair<int, int>> Pixels;
};

// The plastic particles of the list, then (with includeNatural) the natural ones, named as the
// reports name them.
std::vector<FoundParticle> FoundParticlesOf(const ReferenceLibrary& library,
                                            const ParticleState& particles, bool includeNatural);

// Whether a found particle is of the known polymer: its reference's group or heading is the
// polymer, case and blanks ignored, or both have the same full name (PolymerNames.h).
bool PolymerAgrees(const std::string& knownPolymer, const FoundParticle& found);

// Precision is the share of found particles that are right, recall the share of known ones
// that are found right. For a polymer both rights are the same particles; for a size class
// they may differ, since a found particle can fall into the class next to its known one's.
struct Figures {
  int Found = 0, FoundRight = 0;
  int Known = 0, KnownRight = 0;
  double Precision() const { return Found > 0 ? static_cast<double>(FoundRight) / Found : 0; }
  double Recall() const { return Known > 0 ? static_cast<double>(KnownRight) / Known : 0; }
  double F1() const {
    const double p = Precision(), r = Recall();
    return p + r > 0 ? 2 * p * r / (p + r) : 0;
  }
};

struct ValidationMatch {
  std::size_t Known = 0, Found = 0;  // indices into the two lists
  double IoU = 0;
  bool SamePolymer = false;
};

struct SweepStep {
  double Threshold = 0;
  Figures At;
};
struct ReferenceSweep {
  std::size_t RefIndex = 0;
  std::string Heading;
  double FirstThreshold = 0;     // the reference's own first threshold
  std::vector<SweepStep> Steps;  // ascending thresholds
  // The lowest step whose precision reaches the target, over at least one found particle;
  // negative when none does.
  double LowestThresholdForTarget = -1;
};

struct ValidationResult {
  std::vector<TruthParticle> Known;
  std::vector<FoundParticle> Found;
  std::vector<ValidationMatch> Matches;
  Figures Overall;
  // By polymer: a known particle counts under its own polymer; a found one under the polymer of
  // the known particle it agrees with, else under its reference's group (else its heading).
  std::map<std::string, Figures> ByPolymer;
  // By size class of the maximum Feret diameter: a known particle's own, a found particle's own.
  std::map<std::string, Figures> BySizeClass;
  std::vector<std::string> SizeClassOrder;
  // Known polymer (rows) by found label (columns) over the matches; "(missed)" is the column of
  // the known particles that no found particle matches, "(extra)" the row of the found particles
  // that match none.
  std::map<std::string, std::map<std::string, int>> Confusion;
  std::vector<std::size_t> Missed;        // known particles no found particle matches
  std::vector<std::size_t> Extra;         // found particles that match no known particle
  std::vector<std::size_t> WrongPolymer;  // matches whose polymers differ (into Matches)
  std::vector<ReferenceSweep> Sweep;      // empty unless asked for
  double Target = 0.95;
};

inline constexpr const char* kConfusionMissed = "(missed)";
inline constexpr const char* kConfusionExtra = "(extra)";

struct ValidationOptions {
  std::vector<double> SizeEdges;  // µm; empty: the defaults
  double PixelSideUm = 1;         // the map's pixel size
  bool Sweep = false;
  double SweepStep = 0.05;  // thresholds 0, step, 2·step, … up to 1
  double Target = 0.95;     // precision the sweep looks for
};

// The found label a found particle is counted under when it agrees with no known particle.
std::string FoundLabel(const FoundParticle& found);

ValidationResult ValidateParticles(const std::vector<TruthParticle>& known,
                                   const std::vector<FoundParticle>& found,
                                   const ReferenceLibrary& library,
                                   const ValidationOptions& options);

}  // namespace pelora
