// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/EditRecord.h"

#include <algorithm>

#include "core/Errors.h"

namespace pelora {

namespace {

template <class T>
bool SameMap(const Map2D<T>& a, const Map2D<T>& b) {
  if (a.SizeX() != b.SizeX() || a.SizeY() != b.SizeY()) return false;
  const std::size_t n = static_cast<std::size_t>(a.SizeX()) * static_cast<std::size_t>(a.SizeY());
  return std::equal(a.Data(), a.Data() + n, b.Data());
}

}  // namespace

ParticleEditBefore BeforeEdit(const ParticleState& particles) {
  ParticleEditBefore b;
  b.MPlist = particles.MPlist;
  b.CurrentMP = particles.CurrentMP;
  b.MaxFitSize = particles.MaxFit.size();
  b.Marks.reserve(particles.MaxFit.size());
  for (const MFshortType& e : particles.MaxFit) b.Marks.push_back(e.ParticleNumber);
  b.MaxFitIndex = particles.MaxFitIndex;
  b.FieldLimited = particles.FieldLimited;
  b.FieldCornerX = particles.FieldCornerX;
  b.FieldCornerY = particles.FieldCornerY;
  b.FieldMask = particles.FieldMask;
  return b;
}

ParticleEdit::ParticleEdit(ParticleEditBefore before, const ParticleState& after) {
  if (after.MaxFit.size() < before.MaxFitSize)
    throw Error("a particle edit removed entries of the max-fit map, which it cannot take back");
  before_.MPlist = std::move(before.MPlist);
  before_.CurrentMP = before.CurrentMP;
  before_.MaxFitSize = before.MaxFitSize;
  after_.MPlist = after.MPlist;
  after_.CurrentMP = after.CurrentMP;
  after_.MaxFitSize = after.MaxFit.size();

  for (std::size_t k = 0; k < before.MaxFitSize; ++k)
    if (before.Marks[k] != after.MaxFit[k].ParticleNumber)
      marks_.push_back({k, before.Marks[k], after.MaxFit[k].ParticleNumber});
  appended_.assign(after.MaxFit.begin() + static_cast<long>(before.MaxFitSize), after.MaxFit.end());

  const Map2D<std::int32_t>& ib = before.MaxFitIndex;
  const Map2D<std::int32_t>& ia = after.MaxFitIndex;
  if (ib.SizeX() != ia.SizeX() || ib.SizeY() != ia.SizeY()) {
    mapResized_ = true;
    indexBefore_ = std::move(before.MaxFitIndex);
    indexAfter_ = ia;
  } else {
    indexX_ = ia.SizeX();
    indexY_ = ia.SizeY();
    const std::size_t n =
        static_cast<std::size_t>(ia.SizeX()) * static_cast<std::size_t>(ia.SizeY());
    for (std::size_t k = 0; k < n; ++k)
      if (ib.Data()[k] != ia.Data()[k]) indices_.push_back({k, ib.Data()[k], ia.Data()[k]});
  }

  fieldChanged_ =
      before.FieldLimited != after.FieldLimited || before.FieldCornerX != after.FieldCornerX ||
      before.FieldCornerY != after.FieldCornerY || !SameMap(before.FieldMask, after.FieldMask);
  if (fieldChanged_) {
    before_.FieldLimited = before.FieldLimited;
    before_.FieldCornerX = before.FieldCornerX;
    before_.FieldCornerY = before.FieldCornerY;
    before_.FieldMask = std::move(before.FieldMask);
    after_.FieldLimited = after.FieldLimited;
    after_.FieldCornerX = after.FieldCornerX;
    after_.FieldCornerY = after.FieldCornerY;
    after_.FieldMask = after.FieldMask;
  }
}

namespace {

// The particle lists of both sides hold the same particles in the same order with
// the same pixels and measures: the comparison the undo stack needs to drop a no-op.
bool SameParticle(const aMPtype& a, const aMPtype& b) {
  return a.RefIndex == b.RefIndex && a.GroupIndex == b.GroupIndex && a.MP == b.MP &&
         a.maxP == b.maxP && a.BestRefIndex == b.BestRefIndex && a.maxX == b.maxX &&
         a.maxY == b.maxY && a.x == b.x && a.y == b.y && a.done == b.done && a.xMean == b.xMean &&
         a.yMean == b.yMean && a.MajorDim == b.MajorDim && a.MinorDim == b.MinorDim &&
         a.FeretMin == b.FeretMin && a.Volume == b.Volume && a.Mass == b.Mass &&
         a.ParticleNumber == b.ParticleNumber && a.MPnumber == b.MPnumber &&
         a.Comments == b.Comments;
}

}  // namespace

bool ParticleEdit::Empty() const {
  if (!marks_.empty() || !indices_.empty() || !appended_.empty() || mapResized_ || fieldChanged_)
    return false;
  if (before_.CurrentMP != after_.CurrentMP || before_.MPlist.size() != after_.MPlist.size())
    return false;
  for (std::size_t j = 0; j < before_.MPlist.size(); ++j)
    if (!SameParticle(before_.MPlist[j], after_.MPlist[j])) return false;
  return true;
}

void ParticleEdit::Apply(ParticleState& particles, const Side& side, bool forward) const {
  const std::size_t from = forward ? before_.MaxFitSize : after_.MaxFitSize;
  if (particles.MaxFit.size() != from)
    throw Error("the max-fit map has " + std::to_string(particles.MaxFit.size()) +
                " entries where the particle edit expects " + std::to_string(from) +
                ": it was replaced since the edit");
  if (!mapResized_ &&
      (particles.MaxFitIndex.SizeX() != indexX_ || particles.MaxFitIndex.SizeY() != indexY_))
    throw Error("the max-fit map was resized since the particle edit");
  particles.MPlist = side.MPlist;
  particles.CurrentMP = side.CurrentMP;
  if (forward)
    particles.MaxFit.insert(particles.MaxFit.end(), appended_.begin(), appended_.end());
  else
    particles.MaxFit.resize(before_.MaxFitSize);
  for (const Change& c : marks_)
    particles.MaxFit[c.At].ParticleNumber = forward ? c.After : c.Before;
  if (mapResized_) {
    particles.MaxFitIndex = forward ? indexAfter_ : indexBefore_;
  } else {
    for (const Change& c : indices_)
      particles.MaxFitIndex.Data()[c.At] = forward ? c.After : c.Before;
  }
  if (fieldChanged_) {
    particles.FieldLimited = side.FieldLimited;
    particles.FieldCornerX = side.FieldCornerX;
    particles.FieldCornerY = side.FieldCornerY;
    particles.FieldMask = side.FieldMask;
  }
}

void ParticleEdit::Undo(ParticleState& particles) const {
  Apply(particles, before_, false);
}

void ParticleEdit::Redo(ParticleState& particles) const {
  Apply(particles, after_, true);
}

}  // namespace pelora
