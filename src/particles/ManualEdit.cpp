// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/ManualEdit.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "particles/MaxFitMap.h"
#include "particles/MeasureMP.h"

namespace pelora {

namespace {

bool Holds(const aMPtype& mp, int x, int y) {
  for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
    if (mp.x[k] == x && mp.y[k] == y) return true;
  return false;
}

bool Touches(const aMPtype& mp, int x, int y) {
  for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k) {
    const int dx = mp.x[k] - x, dy = mp.y[k] - y;
    if ((dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) return true;
  }
  return false;
}

// The particle owning the pixel's entry (the last one carrying that number), or -1.
int OwnerIndex(const ParticleState& particles, int x, int y) {
  const MFshortType* e = MaxFitEntryAt(particles, x, y);
  if (e == nullptr || e->ParticleNumber < 0) return -1;
  for (std::size_t j = particles.MPlist.size(); j-- > 0;)
    if (static_cast<std::int32_t>(particles.MPlist[j].ParticleNumber) == e->ParticleNumber)
      return static_cast<int>(j);
  return -1;
}

void MarkPixels(ParticleState& particles, const aMPtype& mp, std::int32_t pno) {
  for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
    if (MFshortType* e = MaxFitEntryAt(particles, mp.x[k], mp.y[k])) e->ParticleNumber = pno;
}

void Measure(const MosaicState& mosaic, const ReferenceLibrary& library, ParticleState& particles,
             EditCaller caller) {
  MeasureMP(mosaic, library, particles,
            caller == EditCaller::Button ? MeasureScope::CurrentOnly : MeasureScope::AllParticles);
}

void EraseParticle(ParticleState& particles, std::size_t j) {
  particles.MPlist.erase(particles.MPlist.begin() + static_cast<long>(j));
}

}  // namespace

void RenumberAfterEdit(ParticleState& particles) {
  std::int32_t running = 0;
  for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
    aMPtype& mp = particles.MPlist[j];
    mp.ParticleNumber = static_cast<std::uint32_t>(j);
    MarkPixels(particles, mp, static_cast<std::int32_t>(j));
    if (mp.MP) mp.MPnumber = running++;
  }
}

std::vector<int> IncludeCandidates(const ParticleState& particles, int x, int y,
                                   ParticleChoice whatToShow) {
  std::vector<int> candidates;
  bool found = false;
  for (std::size_t j = 0; j < particles.MPlist.size(); ++j) {
    const aMPtype& mp = particles.MPlist[j];
    if (whatToShow == ParticleChoice::OnlyMP && !mp.MP) continue;
    if (Holds(mp, x, y)) found = true;
    if (!found && Touches(mp, x, y)) candidates.push_back(static_cast<int>(j));
  }
  return candidates;
}

std::optional<EditResult> IncludePixel(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       const ReferenceLibrary& library, ParticleState& particles,
                                       Host& host, int x, int y, ParticleChoice whatToShow,
                                       EditCaller caller) {
  const std::vector<int> candidates = particles.MaxFitIndex.Contains(x, y)
                                          ? IncludeCandidates(particles, x, y, whatToShow)
                                          : std::vector<int>{};
  if (candidates.empty()) {
    throw RefusedError("This pixel is not adjacent to a particle");
  }
  int chosen = candidates[0];
  if (candidates.size() > 1) {
    std::vector<std::string> lines;
    for (int j : candidates) {
      const aMPtype& mp = particles.MPlist[static_cast<std::size_t>(j)];
      lines.push_back("Particle number: " + std::to_string(mp.ParticleNumber) + " Spectrum: " +
                      (mp.RefIndex < library.RefSpec.size() ? library.RefSpec[mp.RefIndex].Heading
                                                            : std::string()));
    }
    const std::optional<int> choice = host.ChooseParticleForPixel(lines);
    if (!choice || *choice < 0 || static_cast<std::size_t>(*choice) >= candidates.size())
      return std::nullopt;
    chosen = candidates[static_cast<std::size_t>(*choice)];
  }
  MFshortType& e = AddMaxFitEntry(particles, x, y);
  aMPtype& mp = particles.MPlist[static_cast<std::size_t>(chosen)];
  e.ParticleNumber = static_cast<std::int32_t>(mp.ParticleNumber);
  mp.x.push_back(x);
  mp.y.push_back(y);
  EditResult r;
  r.cells.push_back({x, y, ParticleCellValue(settings, mp)});
  particles.CurrentMP = chosen;
  Measure(mosaic, library, particles, caller);
  return r;
}

EditResult ExcludePixel(const MosaicState& mosaic, const ReferenceLibrary& library,
                        ParticleState& particles, int x, int y, EditCaller caller) {
  std::size_t j = 0;
  while (j < particles.MPlist.size() && !Holds(particles.MPlist[j], x, y)) ++j;
  if (j == particles.MPlist.size()) {
    throw RefusedError("This pixel is not part of any particle");
  }
  aMPtype& mp = particles.MPlist[j];
  for (std::size_t k = 0; k < mp.x.size(); ++k)
    if (mp.x[k] == x && mp.y[k] == y) {
      mp.x.erase(mp.x.begin() + static_cast<long>(k));
      mp.y.erase(mp.y.begin() + static_cast<long>(k));
      break;
    }
  if (MFshortType* e = MaxFitEntryAt(particles, x, y)) e->ParticleNumber = -1;
  EditResult r;
  if (mp.x.empty()) {
    // A particle without pixels cannot be measured or drawn: it goes.
    EraseParticle(particles, j);
    RenumberAfterEdit(particles);
    particles.CurrentMP = -1;
    r.refillTable = true;
  } else {
    particles.CurrentMP = static_cast<std::int32_t>(j);
    Measure(mosaic, library, particles, caller);
  }
  r.cells.push_back({x, y, 0});
  return r;
}

std::string ChooseCoreParticle(ParticleState& particles, int x, int y) {
  if (MaxFitEntryAt(particles, x, y) == nullptr) throw RefusedError("There is no particle here");
  // A scored pixel outside every particle clears the core, so that a following
  // "add" asks for a core first instead of joining into a stale one.
  particles.CurrentMP = OwnerIndex(particles, x, y);
  return "Core particle: " + std::to_string(particles.CurrentMP);
}

EditResult AddThisParticle(const AnalysisSettings& settings, const MosaicState& mosaic,
                           const ReferenceLibrary& library, ParticleState& particles, int x,
                           int y) {
  if (particles.CurrentMP < 0 ||
      static_cast<std::size_t>(particles.CurrentMP) >= particles.MPlist.size())
    throw RefusedError("First choose a particle which you want to add to");
  const int owner = OwnerIndex(particles, x, y);
  if (owner < 0) throw RefusedError("There is no particle here");
  if (owner == particles.CurrentMP)
    throw RefusedError("This particle is already part of the particle to which you want to add");
  aMPtype& core = particles.MPlist[static_cast<std::size_t>(particles.CurrentMP)];
  const aMPtype& from = particles.MPlist[static_cast<std::size_t>(owner)];
  core.x.insert(core.x.end(), from.x.begin(), from.x.end());
  core.y.insert(core.y.end(), from.y.begin(), from.y.end());
  MarkPixels(particles, from, static_cast<std::int32_t>(core.ParticleNumber));
  if (particles.CurrentMP > owner) particles.CurrentMP -= 1;
  EraseParticle(particles, static_cast<std::size_t>(owner));
  RenumberAfterEdit(particles);
  MeasureMP(mosaic, library, particles, MeasureScope::CurrentOnly);
  EditResult r;
  r.refillTable = true;
  const aMPtype& joined = particles.MPlist[static_cast<std::size_t>(particles.CurrentMP)];
  const int v = ParticleCellValue(settings, joined);
  for (std::size_t k = 0; k < joined.x.size(); ++k)
    r.cells.push_back({joined.x[k], joined.y[k], v});
  return r;
}

std::optional<EditResult> RemoveParticle(ParticleState& particles, int x, int y) {
  const int owner = OwnerIndex(particles, x, y);
  if (owner < 0) return std::nullopt;
  const aMPtype& mp = particles.MPlist[static_cast<std::size_t>(owner)];
  MarkPixels(particles, mp, -1);
  EditResult r;
  for (std::size_t k = 0; k < mp.x.size() && k < mp.y.size(); ++k)
    r.cells.push_back({mp.x[k], mp.y[k], 0});
  EraseParticle(particles, static_cast<std::size_t>(owner));
  if (particles.CurrentMP == owner)
    particles.CurrentMP = -1;
  else if (particles.CurrentMP > owner)
    particles.CurrentMP -= 1;
  RenumberAfterEdit(particles);
  r.refillTable = true;
  return r;
}

std::optional<PixelInformation> PixelInfo(const FormatSettings& format,
                                          const ReferenceLibrary& library,
                                          const ParticleState& particles, int x, int y) {
  if (particles.MaxFitIndex.Empty() || !particles.MaxFitIndex.Contains(x, y)) return std::nullopt;
  PixelInformation info;
  const MFshortType* e = MaxFitEntryAt(particles, x, y);
  if (e != nullptr)
    for (std::size_t k = 0; k < e->P.size(); ++k)
      if (e->P[k] > 0)
        info.RankLines.push_back((e->RefIndex[k] < library.RefSpec.size()
                                      ? library.RefSpec[e->RefIndex[k]].Heading
                                      : std::string()) +
                                 " - " + FormatFixed(e->P[k], 4, format.DecimalSeparator));
  info.PixelLabel = "Pixel: [" + std::to_string(x) + ", " + std::to_string(y) + "]";
  const int owner = OwnerIndex(particles, x, y);
  if (owner >= 0) {
    const aMPtype& mp = particles.MPlist[static_cast<std::size_t>(owner)];
    int rank = 0;
    for (int j = 0; j <= owner; ++j)
      if (particles.MPlist[static_cast<std::size_t>(j)].MP == mp.MP) ++rank;
    info.ParticleLabel =
        std::string(mp.MP ? "Particle: MP_" : "Particle: Natural_") + std::to_string(rank);
    info.GroupLabel =
        "Group: " + std::to_string(mp.GroupIndex + 1) + " - " +
        (mp.RefIndex < library.RefSpec.size() ? library.RefSpec[mp.RefIndex].Group : std::string());
    info.NumberLabel = std::to_string(mp.ParticleNumber);
  } else {
    info.ParticleLabel = "Particle: No MP or natural material detected here";
    info.GroupLabel = "Group: -";
  }
  return info;
}

}  // namespace pelora
