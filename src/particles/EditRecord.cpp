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

ParticleEditBefore BeforeEdit(const Workspace& ws) {
  ParticleEditBefore b;
  b.MPlist = ws.Particles.MPlist;
  b.CurrentMP = ws.Particles.CurrentMP;
  b.MaxFitSize = ws.Particles.MaxFit.size();
  b.Marks.reserve(ws.Particles.MaxFit.size());
  for (const MFshortType& e : ws.Particles.MaxFit) b.Marks.push_back(e.ParticleNumber);
  b.MaxFitIndex = ws.Particles.MaxFitIndex;
  b.FieldLimited = ws.Particles.FieldLimited;
  b.FieldCornerX = ws.Particles.FieldCornerX;
  b.FieldCornerY = ws.Particles.FieldCornerY;
  b.FieldMask = ws.Particles.FieldMask;
  return b;
}

ParticleEdit::ParticleEdit(ParticleEditBefore before, const Workspace& after) {
  if (after.Particles.MaxFit.size() < before.MaxFitSize)
    throw Error("a particle edit removed entries of the max-fit map, which it cannot take back");
  before_.MPlist = std::move(before.MPlist);
  before_.CurrentMP = before.CurrentMP;
  before_.MaxFitSize = before.MaxFitSize;
  after_.MPlist = after.Particles.MPlist;
  after_.CurrentMP = after.Particles.CurrentMP;
  after_.MaxFitSize = after.Particles.MaxFit.size();

  for (std::size_t k = 0; k < before.MaxFitSize; ++k)
    if (before.Marks[k] != after.Particles.MaxFit[k].ParticleNumber)
      marks_.push_back({k, before.Marks[k], after.Particles.MaxFit[k].ParticleNumber});
  appended_.assign(after.Particles.MaxFit.begin() + static_cast<long>(before.MaxFitSize),
                   after.Particles.MaxFit.end());

  const Map2D<std::int32_t>& ib = before.MaxFitIndex;
  const Map2D<std::int32_t>& ia = after.Particles.MaxFitIndex;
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

  fieldChanged_ = before.FieldLimited != after.Particles.FieldLimited ||
                  before.FieldCornerX != after.Particles.FieldCornerX ||
                  before.FieldCornerY != after.Particles.FieldCornerY ||
                  !SameMap(before.FieldMask, after.Particles.FieldMask);
  if (fieldChanged_) {
    before_.FieldLimited = before.FieldLimited;
    before_.FieldCornerX = before.FieldCornerX;
    before_.FieldCornerY = before.FieldCornerY;
    before_.FieldMask = std::move(before.FieldMask);
    after_.FieldLimited = after.Particles.FieldLimited;
    after_.FieldCornerX = after.Particles.FieldCornerX;
    after_.FieldCornerY = after.Particles.FieldCornerY;
    after_.FieldMask = after.Particles.FieldMask;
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

void ParticleEdit::Apply(Workspace& ws, const Side& side, bool forward) const {
  const std::size_t from = forward ? before_.MaxFitSize : after_.MaxFitSize;
  if (ws.Particles.MaxFit.size() != from)
    throw Error("the max-fit map has " + std::to_string(ws.Particles.MaxFit.size()) +
                " entries where the particle edit expects " + std::to_string(from) +
                ": it was replaced since the edit");
  if (!mapResized_ &&
      (ws.Particles.MaxFitIndex.SizeX() != indexX_ || ws.Particles.MaxFitIndex.SizeY() != indexY_))
    throw Error("the max-fit map was resized since the particle edit");
  ws.Particles.MPlist = side.MPlist;
  ws.Particles.CurrentMP = side.CurrentMP;
  if (forward)
    ws.Particles.MaxFit.insert(ws.Particles.MaxFit.end(), appended_.begin(), appended_.end());
  else
    ws.Particles.MaxFit.resize(before_.MaxFitSize);
  for (const Change& c : marks_)
    ws.Particles.MaxFit[c.At].ParticleNumber = forward ? c.After : c.Before;
  if (mapResized_) {
    ws.Particles.MaxFitIndex = forward ? indexAfter_ : indexBefore_;
  } else {
    for (const Change& c : indices_)
      ws.Particles.MaxFitIndex.Data()[c.At] = forward ? c.After : c.Before;
  }
  if (fieldChanged_) {
    ws.Particles.FieldLimited = side.FieldLimited;
    ws.Particles.FieldCornerX = side.FieldCornerX;
    ws.Particles.FieldCornerY = side.FieldCornerY;
    ws.Particles.FieldMask = side.FieldMask;
  }
}

void ParticleEdit::Undo(Workspace& ws) const {
  Apply(ws, before_, false);
}

void ParticleEdit::Redo(Workspace& ws) const {
  Apply(ws, after_, true);
}

}  // namespace pelora
