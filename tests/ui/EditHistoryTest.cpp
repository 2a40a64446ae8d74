// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>

#include "DemoDesktop.h"
#include "ParticleMapFixture.h"
#include "core/BinaryIO.h"
#include "particles/MapCells.h"
#include "particles/ParticleFile.h"
#include "ui/EditHistory.h"
#include "ui/LimitFieldWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MainWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/RadioGroup.h"
#include "ui/UnsavedWork.h"

namespace pelora::test {
namespace {

// Three particles on the small map: MP_1 and MP_2 of PE, Natural_1 of cellulose.
struct EditedMap : ParticleMapFixture {
  EditedMap() {
    Add(0, {{5, 5}, {5, 6}, {6, 5}});
    Add(1, {{20, 20}, {20, 21}});
    Add(0, {{10, 10}, {11, 10}});
    Map().show();
    Map().ShowMapBitBtnClick();
  }
  ui::MPmapWindow& Map() { return *desktop->MPmap; }
  ui::EditHistory& Edits() { return *desktop->Main->Edits; }
  void Select(int x, int y) {
    desktop->View.MapX = x;
    desktop->View.MapY = y;
  }
  // The particle file as the list is now.
  std::string Pmp() {
    const std::string path = dir / "now.pmp";
    SaveParticleFile(ws.Particles, path);
    const auto b = ReadWholeFile(path);
    return std::string(b.begin(), b.end());
  }
  // Everything an edit may change besides the list, and what the map draws.
  struct State {
    std::string pmp;
    std::vector<std::int32_t> marks;
    std::vector<std::int32_t> index;
    std::int32_t maxFitCount;
    bool fieldLimited;
    std::array<float, 4> cornerX;
    Map2D<int> cells;
    bool operator==(const State& o) const {
      return pmp == o.pmp && marks == o.marks && index == o.index && maxFitCount == o.maxFitCount &&
             fieldLimited == o.fieldLimited && cornerX == o.cornerX && SameCells(o.cells);
    }
    bool SameCells(const Map2D<int>& o) const {
      if (o.SizeX() != cells.SizeX() || o.SizeY() != cells.SizeY()) return false;
      for (int x = 0; x < cells.SizeX(); ++x)
        for (int y = 0; y < cells.SizeY(); ++y)
          if (o(x, y) != cells(x, y)) return false;
      return true;
    }
  };
  State Now() {
    State s{Pmp(),
            {},
            {},
            static_cast<std::int32_t>(ws.Particles.MaxFit.size()),
            ws.Particles.FieldLimited,
            ws.Particles.FieldCornerX,
            {}};
    for (const MFshortType& e : ws.Particles.MaxFit) s.marks.push_back(e.ParticleNumber);
    s.index.assign(ws.Particles.MaxFitIndex.Data(),
                   ws.Particles.MaxFitIndex.Data() +
                       ws.Particles.MaxFitIndex.SizeX() * ws.Particles.MaxFitIndex.SizeY());
    s.cells = Map2D<int>(32, 32, -1);
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 32; ++y) s.cells(x, y) = Map().CellAt(x, y);
    return s;
  }
  bool Starred() { return desktop->Main->windowTitle().endsWith('*'); }
};

QMenu* EditMenu(ui::MainWindow& w) {
  for (QAction* a : w.menuBar()->actions())
    if (a->text() == "&Edit") return a->menu();
  return nullptr;
}

struct EditCase {
  const char* undoText;
  std::function<void(EditedMap&)> edit;
  bool changesList;  // the field limit leaves the particle file as it is
};

const std::vector<EditCase>& EditCases() {
  static const std::vector<EditCase> cases = {
      {"Undo include pixel [6, 6] in MP_1",
       [](EditedMap& f) {
         f.Select(6, 6);  // no max-fit entry yet: the include appends one
         QTest::mouseClick(f.Map().IncludePixelSpeedButton, Qt::LeftButton);
       },
       true},
      {"Undo exclude pixel [5, 6] from MP_1",
       [](EditedMap& f) {
         f.Select(5, 6);
         QTest::mouseClick(f.Map().ExcludePixelSpeedButton, Qt::LeftButton);
       },
       true},
      {"Undo exclude pixel [11, 10] from MP_2",
       [](EditedMap& f) {
         f.Select(11, 10);
         QTest::keyClick(f.Map().autoMPChart, Qt::Key_E, Qt::ControlModifier);
       },
       true},
      {"Undo join MP_2 into MP_1",
       [](EditedMap& f) {
         f.Select(5, 5);
         QTest::mouseClick(f.Map().JoinParticlesSpeedButton, Qt::LeftButton);
         f.Select(10, 10);
         QTest::mouseClick(f.Map().AddThisParticleSpeedButton, Qt::LeftButton);
       },
       true},
      {"Undo remove Natural_1",
       [](EditedMap& f) {
         f.Select(20, 21);
         QTest::mouseClick(f.Map().RemoveMPSpeedButton, Qt::LeftButton);
       },
       true},
      {"Undo remove MP_2",
       [](EditedMap& f) {  // the particle table's "Delete Particle"
         f.Select(11, 10);
         QTest::mouseClick(f.desktop->ParticleTable->DeleteMPBitBtn, Qt::LeftButton);
       },
       true},
      {"Undo limit the field",
       [](EditedMap& f) {
         ui::LimitFieldWindow& l = *f.desktop->LimitField;
         l.show();
         for (int r = 1; r <= 4; ++r) {
           l.LimitFieldStringGrid->SetCellText(1, r, r % 2 ? "11" : "88");
           l.LimitFieldStringGrid->SetCellText(2, r, r <= 2 ? "11" : "88");
         }
         l.LimitedFieldRadioGroup->Item(1)->click();
         QTest::mouseClick(l.OKBitBtn, Qt::LeftButton);
       },
       false},
  };
  return cases;
}

// Each kind of edit is one step named after it; undo gives back the list, the max-fit
// marks and the map exactly, redo the edited ones, and the caption's mark follows.
TEST(EditHistory, EachEditIsOneStepThatUndoAndRedoTakeBackAndForth) {
  for (const EditCase& c : EditCases()) {
    SCOPED_TRACE(c.undoText);
    EditedMap f;
    ui::EditHistory& h = f.Edits();
    const EditedMap::State before = f.Now();
    EXPECT_FALSE(h.UndoAction->isEnabled());
    EXPECT_FALSE(f.Starred());
    c.edit(f);
    ASSERT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
    const EditedMap::State after = f.Now();
    EXPECT_EQ(after.pmp != before.pmp, c.changesList);
    EXPECT_FALSE(after == before);
    EXPECT_EQ(h.Stack()->count(), 1);
    EXPECT_EQ(h.UndoAction->text().toStdString(), c.undoText);
    EXPECT_TRUE(f.Starred());
    if (std::string(c.undoText).find("[5, 6]") != std::string::npos)
      ShotOf(*EditMenu(*f.desktop->Main), "edit_menu");

    h.UndoAction->trigger();
    EXPECT_TRUE(f.Now() == before);
    EXPECT_FALSE(f.Starred());
    EXPECT_EQ(h.RedoAction->text().toStdString(), "Redo" + std::string(c.undoText).substr(4));
    h.RedoAction->trigger();
    EXPECT_TRUE(f.Now() == after);
    EXPECT_TRUE(f.Starred());
    h.UndoAction->trigger();
    EXPECT_TRUE(f.Now() == before);
    EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];
  }
}

// A refused edit (a pixel next to no particle) is no step.
TEST(EditHistory, ARefusedEditLeavesNoStep) {
  EditedMap f;
  f.Select(30, 30);
  QTest::mouseClick(f.Map().IncludePixelSpeedButton, Qt::LeftButton);
  EXPECT_EQ(f.host.Messages, std::vector<std::string>{"This pixel is not adjacent to a particle"});
  EXPECT_EQ(f.Edits().Stack()->count(), 0);
  EXPECT_FALSE(f.Starred());
}

// Every kind of edit one after another, then Ctrl+Z until nothing is left: the
// particle file is the one before the first edit, byte for byte; Ctrl+Y and
// Ctrl+Shift+Z make the edits again.
TEST(EditHistory, AllUndoneGivesBackTheParticleFileByteForByte) {
  EditedMap f;
  ui::MainWindow& w = *f.desktop->Main;
  const EditedMap::State before = f.Now();
  for (const EditCase& c : EditCases()) {
    // Later cases pick particles that earlier ones may have changed; every one that
    // still finds its pixel makes its step.
    const int steps = f.Edits().Stack()->count();
    c.edit(f);
    f.host.Messages.clear();
    EXPECT_LE(f.Edits().Stack()->count(), steps + 1);
  }
  const int steps = f.Edits().Stack()->count();
  ASSERT_GE(steps, 5);
  const EditedMap::State edited = f.Now();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (int k = 0; k < steps; ++k) QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Edits().Stack()->index(), 0);
  EXPECT_TRUE(f.Now() == before);
  EXPECT_FALSE(f.Starred());
  for (int k = 0; k < steps; ++k)
    QTest::keyClick(&w, k % 2 ? Qt::Key_Y : Qt::Key_Z,
                    k % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(f.Now() == edited);
  EXPECT_TRUE(f.host.Messages.empty()) << f.host.Messages[0];

  QMenu* edit = EditMenu(w);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->actions().size(), 2);
  EXPECT_EQ(edit->actions()[0], f.Edits().UndoAction);
  EXPECT_EQ(edit->actions()[1], f.Edits().RedoAction);
}

}  // namespace
}  // namespace pelora::test
