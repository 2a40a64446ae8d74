// SPDX-License-Identifier: GPL-3.0-or-later
#include "particles/EditRecord.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "particles/FieldLimit.h"
#include "particles/ManualEdit.h"
#include "particles/MaxFitMap.h"
#include "particles/ParticleFile.h"
#include "particles/ParticleFixture.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora {
namespace {

// Two PE particles on a 16 x 16 map, every pixel with a scored entry.
struct RecordFixture {
  Workspace ws;
  TestHost host;
  RecordFixture() {
    SetFPAsize(ws.Mosaic, 16);
    ws.Mosaic.FPAresolution = 5.5f;
    ws.Mosaic.MosaicMaxM = ws.Mosaic.MosaicMaxN = 16;
    ws.Particles.MaxFitIndex.Resize(16, 16, -1);
    RefSpecType pe;
    pe.Heading = "PE ref";
    pe.Group = "PE";
    pe.MP = true;
    ws.Library.RefSpec = {pe};
    ws.Library.RefSpecGroup.resize(1);
    Add({{3, 3}, {3, 4}, {4, 3}});
    Add({{9, 9}, {9, 10}});
  }
  void Add(const std::vector<std::pair<int, int>>& pixels) {
    test::AddParticle(ws, 0, pixels, 0.8f);
    RenumberAfterEdit(ws.Particles);
  }
  // The particle file and the max-fit marks and indices: what an undo must give back.
  std::string State() {
    SaveParticleFile(ws.Particles, dir / "p.pmp");
    const auto bytes = ReadWholeFile(dir / "p.pmp");
    std::string s(bytes.begin(), bytes.end());
    for (const MFshortType& e : ws.Particles.MaxFit) s += "|" + std::to_string(e.ParticleNumber);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) s += "," + std::to_string(ws.Particles.MaxFitIndex(x, y));
    s += "|" + std::to_string(static_cast<std::int32_t>(ws.Particles.MaxFit.size())) + "|" +
         std::to_string(ws.Particles.CurrentMP) + "|" + std::to_string(ws.Particles.FieldLimited) +
         "|" + std::to_string(ws.Particles.FieldMask.SizeX());
    return s;
  }
  test::TempDir dir;
};

// Each core edit, recorded: undo gives back the state before it, redo the one after,
// as often as asked; a refused edit records nothing.
TEST(ParticleEdit, UndoAndRedoGiveBackEachSideExactly) {
  struct Case {
    const char* name;
    std::function<bool(RecordFixture&)> edit;
  };
  const std::vector<Case> cases = {
      {"include a pixel without an entry",
       [](RecordFixture& f) {
         return IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host,
                             4, 4, ParticleChoice::OnlyMP, EditCaller::Button)
             .has_value();
       }},
      {"exclude the last pixels of a particle",
       [](RecordFixture& f) {
         ExcludePixel(f.ws.Mosaic, f.ws.Library, f.ws.Particles, 9, 9, EditCaller::Shortcut);
         ExcludePixel(f.ws.Mosaic, f.ws.Library, f.ws.Particles, 9, 10, EditCaller::Shortcut);
         return true;
       }},
      {"join",
       [](RecordFixture& f) {
         f.ws.Particles.CurrentMP = 1;
         AddThisParticle(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, 3, 3);
         return true;
       }},
      {"remove", [](RecordFixture& f) { return RemoveParticle(f.ws.Particles, 3, 4).has_value(); }},
      {"field limit",
       [](RecordFixture& f) {
         ApplyFieldLimit(f.ws.User.Format, f.ws.Mosaic, f.ws.Particles,
                         {{{"0", "0"}, {"44", "0"}, {"0", "44"}, {"44", "44"}}}, true);
         return true;
       }},
      {"refused",
       [](RecordFixture& f) { return !RemoveParticle(f.ws.Particles, 15, 15).has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordFixture f;
    const std::string before = f.State();
    ParticleEditBefore snapshot = BeforeEdit(f.ws.Particles);
    ASSERT_TRUE(c.edit(f));
    const std::string after = f.State();
    const ParticleEdit edit(std::move(snapshot), f.ws.Particles);
    EXPECT_EQ(edit.Empty(), before == after);
    if (edit.Empty()) continue;
    for (int round = 0; round < 2; ++round) {
      edit.Undo(f.ws.Particles);
      EXPECT_EQ(f.State(), before);
      edit.Redo(f.ws.Particles);
      EXPECT_EQ(f.State(), after);
    }
  }
}

// A step kept over a max-fit map that was replaced since (a new identification that
// did not empty the stack) refuses to act instead of writing over the new one.
TEST(ParticleEdit, RefusesAMaxFitMapItDoesNotKnow) {
  RecordFixture f;
  ParticleEditBefore snapshot = BeforeEdit(f.ws.Particles);
  ASSERT_TRUE(IncludePixel(f.ws.User.Settings, f.ws.Mosaic, f.ws.Library, f.ws.Particles, f.host, 4,
                           4, ParticleChoice::OnlyMP, EditCaller::Button));
  const ParticleEdit edit(std::move(snapshot), f.ws.Particles);
  f.ws.Particles.MaxFit.resize(2);
  EXPECT_THROW(edit.Undo(f.ws.Particles), Error);
  EXPECT_THROW(edit.Redo(f.ws.Particles), Error);
}

}  // namespace
}  // namespace pelora
