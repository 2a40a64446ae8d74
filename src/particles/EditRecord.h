// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one manual edit of the particles changed (a pixel included or excluded, a join,
// a removal, a field limit), kept so that the edit can be taken back and made again
// exactly. The particle list is small and kept whole on both sides; of the max-fit map,
// which has an entry per scored pixel of the whole sample, only the marks and indices
// that changed and the entries the edit appended are kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Map2D.h"
#include "core/Workspace.h"

namespace pelora {

// The state an edit may change, taken before it runs.
struct ParticleEditBefore {
  std::vector<aMPtype> MPlist;
  std::int32_t CurrentMP = -1;
  std::size_t MaxFitSize = 0;
  std::vector<std::int32_t> Marks;  // ParticleNumber of every max-fit entry
  Map2D<std::int32_t> MaxFitIndex;
  bool FieldLimited = false;
  std::array<float, 4> FieldCornerX{}, FieldCornerY{};
  Map2D<std::uint8_t> FieldMask;
};

ParticleEditBefore BeforeEdit(const ParticleState& particles);

class ParticleEdit {
 public:
  // The difference between `before` and the workspace after the edit.
  ParticleEdit(ParticleEditBefore before, const ParticleState& after);

  // True when the edit changed nothing (a refused or cancelled command).
  bool Empty() const;
  // The workspace as before the edit; it must be as after it (or as after Redo).
  void Undo(ParticleState& particles) const;
  // The workspace as after the edit; it must be as before it (or as after Undo).
  void Redo(ParticleState& particles) const;

 private:
  struct Change {
    std::size_t At;
    std::int32_t Before, After;
  };
  struct Side {
    std::vector<aMPtype> MPlist;
    std::int32_t CurrentMP = -1;
    std::size_t MaxFitSize = 0;
    bool FieldLimited = false;
    std::array<float, 4> FieldCornerX{}, FieldCornerY{};
    Map2D<std::uint8_t> FieldMask;
  };
  void Apply(ParticleState& particles, const Side& side, bool forward) const;

  Side before_, after_;
  std::vector<Change> marks_;          // max-fit entries present on both sides
  std::vector<Change> indices_;        // cells of MaxFitIndex
  std::vector<MFshortType> appended_;  // entries the edit added, as after it
  bool fieldChanged_ = false;
  bool mapResized_ = false;  // MaxFitIndex changed its size: kept whole
  int indexX_ = 0, indexY_ = 0;
  Map2D<std::int32_t> indexBefore_, indexAfter_;
};

}  // namespace pelora
