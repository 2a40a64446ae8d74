// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Manual corrections of the particle list on the MP map: include and exclude a
// pixel, join particles into a core particle, remove a particle, and the pixel
// information panel. Each returns what the map redraws; the window only draws it.
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"
#include "particles/MapCells.h"
#include "particles/ParticleChoice.h"

namespace pelora {

// Who ran an include or exclude: its button measures only the changed particle,
// the Ctrl shortcut (the chart) measures every particle.
enum class EditCaller { Button, Shortcut };

struct EditResult {
  std::vector<MapCell> cells;  // cells to draw, in order
  bool refillTable = false;    // the particle table must be filled again (when shown)
};

// Indices of the particles a pixel can be added to (see IncludePixel).
std::vector<int> IncludeCandidates(const ParticleState& particles, int x, int y,
                                   ParticleChoice whatToShow);

// Adds (x, y) to the adjacent particle, asking through the host when several touch it.
// An Error "This pixel is not adjacent to a particle"; nullopt after a cancelled choice.
std::optional<EditResult> IncludePixel(const AnalysisSettings& settings, const MosaicState& mosaic,
                                       const ReferenceLibrary& library, ParticleState& particles,
                                       Host& host, int x, int y, ParticleChoice whatToShow,
                                       EditCaller caller);

// Takes (x, y) out of the first particle holding it. A particle left without pixels
// is removed from the list (the others renumbered). An Error "This pixel is not part of
// any particle" when none holds it.
EditResult ExcludePixel(const MosaicState& mosaic, const ReferenceLibrary& library,
                        ParticleState& particles, int x, int y, EditCaller caller);

// "Join particles": CurrentMP := the owner of (x, y), -1 for a pixel with a max-fit entry
// that no particle owns; returns the label text "Core particle: n". An Error "There is
// no particle here" for a pixel without an entry.
std::string ChooseCoreParticle(ParticleState& particles, int x, int y);

// Moves the particle at (x, y) into the core particle CurrentMP and renumbers; an Error
// (nothing changed) without a core, without a particle at (x, y), or when it is the core.
EditResult AddThisParticle(const AnalysisSettings& settings, const MosaicState& mosaic,
                           const ReferenceLibrary& library, ParticleState& particles, int x, int y);

// Removes the particle that owns (x, y); nothing when no particle owns it.
std::optional<EditResult> RemoveParticle(ParticleState& particles, int x, int y);

// ParticleNumber := list index, marks on the pixels' entries, MPnumber for microplastic particles.
void RenumberAfterEdit(ParticleState& particles);

struct PixelInformation {
  std::vector<std::string> RankLines;  // RankSpectraListBox
  std::string PixelLabel;              // ijLabel
  std::string ParticleLabel;           // Label1
  std::string GroupLabel;
  std::string NumberLabel;  // Label4, empty when no particle owns the pixel
};
// nullopt when no max-fit map exists or the pixel lies off the map.
std::optional<PixelInformation> PixelInfo(const FormatSettings& format,
                                          const ReferenceLibrary& library,
                                          const ParticleState& particles, int x, int y);

}  // namespace pelora
