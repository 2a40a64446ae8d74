// SPDX-License-Identifier: GPL-3.0-or-later
// Tab walks every window of the desktop as its controls are read: top to bottom, and left to
// right within a row. Controls side by side in blocks (a group box beside a column of
// buttons) are read block by block.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "QtTestEnvironment.h"
#include "ui/AboutWindow.h"
#include "ui/BRNpipelineResultsWindow.h"
#include "ui/BatchWindow.h"
#include "ui/ConvertFPAdataWindow.h"
#include "ui/ConvertRefSpecWindow.h"
#include "ui/CreateNewDirWindow.h"
#include "ui/ExportMPmapWindow.h"
#include "ui/FilterHeatmapWindow.h"
#include "ui/HeatMapWindow.h"
#include "ui/LimitFieldWindow.h"
#include "ui/MPmapWindow.h"
#include "ui/MachineDataWindow.h"
#include "ui/MainWindow.h"
#include "ui/NewProjectPathWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/ParticleTableWindow.h"
#include "ui/RefSpecDataWindow.h"
#include "ui/SaveOrSaveAsWindow.h"
#include "ui/ShowRefSpecWindow.h"
#include "ui/SingleSpecCorrWindow.h"
#include "ui/TileChooserWindow.h"
#include "ui/WhichParticleToAddPixelWindow.h"
#include "ui/WhichPolymerTypesToShowWindow.h"

namespace pelora::test {
namespace {

// What Tab stops at: a visible, enabled control that takes the focus by Tab and hands it
// to no other (the line edit of a spin box hands it to the spin box).
bool TabStop(QWidget* w, QWidget* window) {
  return w != window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) &&
         w->isEnabled() && !w->focusProxy();
}

std::vector<QWidget*> TabStops(QWidget* window) {
  std::vector<QWidget*> stops;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (TabStop(w, window) && std::find(stops.begin(), stops.end(), w) == stops.end())
      stops.push_back(w);
  return stops;
}

QRect InWindow(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// True when `later` is read before `earlier`: wholly above it, or in its row (the two
// overlap in height, as the cells of one grid row of unequal heights do) and wholly left.
bool ReadBefore(const QRect& later, const QRect& earlier) {
  constexpr int slack = 2;
  if (later.bottom() <= earlier.top() + slack) return true;
  const int overlap =
      std::min(later.bottom(), earlier.bottom()) - std::max(later.top(), earlier.top());
  return overlap > slack && later.right() <= earlier.left() + slack;
}

// One step from the window down to a control: the item of a layout that holds it, or,
// where a parent places its children itself (a scroll area, a stack), the child.
struct Step {
  QObject* owner;  // the layout, or the parent widget
  int index;       // the item in the layout; -1 for a child placed by its parent
  QWidget* child;
  QRect rect;  // in the parent widget's coordinates
  bool operator==(const Step& o) const { return owner == o.owner && index == o.index; }
};

bool FindIn(QLayout* l, QWidget* target, std::vector<Step>& path) {
  for (int i = 0; i < l->count(); ++i) {
    QLayoutItem* item = l->itemAt(i);
    if (item->widget() == target) {
      path.push_back({l, i, target, item->geometry()});
      return true;
    }
    if (QLayout* sub = item->layout()) {
      path.push_back({l, i, nullptr, item->geometry()});
      if (FindIn(sub, target, path)) return true;
      path.pop_back();
    }
  }
  return false;
}

std::vector<Step> PathOf(QWidget* w, QWidget* window) {
  std::vector<Step> path;
  for (QWidget* x = w; x != window && x->parentWidget(); x = x->parentWidget()) {
    QWidget* parent = x->parentWidget();
    std::vector<Step> level;
    if (!parent->layout() || !FindIn(parent->layout(), x, level))
      level = {{parent, -1, x, x->geometry()}};
    path.insert(path.begin(), level.begin(), level.end());
  }
  return path;
}

// Whether Tab from `a` to `b` goes against the layout: compared where their ways from the
// window part, as the items of one box in its order, or as the cells of a grid (or the
// children of a parent without layout) by their places.
bool AgainstTheLayout(QWidget* a, QWidget* b, QWidget* window) {
  const std::vector<Step> pa = PathOf(a, window), pb = PathOf(b, window);
  std::size_t k = 0;
  while (k < pa.size() && k < pb.size() && pa[k] == pb[k]) ++k;
  if (k == pa.size() || k == pb.size()) return false;  // one holds the other
  if (pa[k].owner != pb[k].owner)                      // no common layout: by their places
    return ReadBefore(InWindow(b, window), InWindow(a, window));
  if (auto* box = qobject_cast<QBoxLayout*>(pa[k].owner)) {
    const bool reversed =
        box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop;
    return reversed ? pb[k].index > pa[k].index : pb[k].index < pa[k].index;
  }
  return ReadBefore(pb[k].rect, pa[k].rect);
}

std::string Name(QWidget* w) {
  std::ostringstream s;
  s << w->metaObject()->className();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) s << " '" << b->text().toStdString() << "'";
  if (!w->objectName().isEmpty()) s << " " << w->objectName().toStdString();
  if (!w->accessibleName().isEmpty()) s << " (" << w->accessibleName().toStdString() << ")";
  return s.str();
}

// The stops taken from the first one read, and each step where Tab goes back against the
// reading order.
std::vector<std::string> StepsAgainstTheLayout(QWidget* window) {
  std::vector<QWidget*> stops = TabStops(window);
  std::vector<std::string> wrong;
  if (stops.size() < 2) return wrong;
  // Tab goes round: the cycle is entered where it goes back least, at the first control.
  const std::size_t n = stops.size();
  std::vector<bool> back(n);  // from stop k to stop k + 1
  for (std::size_t k = 0; k < n; ++k)
    back[k] = AgainstTheLayout(stops[k], stops[(k + 1) % n], window);
  std::size_t start = 0, fewest = n + 1;
  for (std::size_t s = 0; s < n; ++s) {
    std::size_t count = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) count += back[(s + k) % n];
    if (count < fewest) fewest = count, start = s;
  }
  for (std::size_t k = 0; k + 1 < n; ++k)
    if (back[(start + k) % n])
      wrong.push_back(Name(stops[(start + k) % n]) + " -> " + Name(stops[(start + k + 1) % n]));
  return wrong;
}

// The check itself: a grid read row by row passes, with cells of unequal heights in a row;
// read column by column it does not; boxes side by side are read one after the other.
TEST(FocusOrder, TheCheckTellsRowsFromColumns) {
  Application();
  struct Case {
    const char* what;
    std::vector<int> order;  // of the buttons 0 1 / 2 3 of the grid, then 4 5 of the box
    bool followsTheLayout;
  };
  const Case cases[] = {{"row by row", {0, 1, 2, 3, 4, 5}, true},
                        {"column by column", {0, 2, 1, 3, 4, 5}, false},
                        {"the same round entered at the box", {4, 5, 0, 1, 2, 3}, true},
                        {"into the box and back", {0, 1, 4, 2, 3, 5}, false}};
  for (const Case& c : cases) {
    QWidget window;
    auto* outer = new QHBoxLayout(&window);
    auto* grid = new QGridLayout();
    auto* box = new QVBoxLayout();
    outer->addLayout(grid);
    outer->addLayout(box);
    QPushButton* b[6];
    for (int k = 0; k < 6; ++k) b[k] = new QPushButton(QString::number(k), &window);
    b[1]->setMinimumHeight(40);  // a taller cell in the first row
    grid->addWidget(b[0], 0, 0, Qt::AlignTop);
    grid->addWidget(b[1], 0, 1);
    grid->addWidget(b[2], 1, 0);
    grid->addWidget(b[3], 1, 1);
    box->addWidget(b[4]);
    box->addWidget(b[5]);
    for (std::size_t k = 1; k < c.order.size(); ++k)
      QWidget::setTabOrder(b[c.order[k - 1]], b[c.order[k]]);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(StepsAgainstTheLayout(&window).empty(), c.followsTheLayout) << c.what;
  }
}

TEST(FocusOrder, TabFollowsTheLayoutOfEveryWindow) {
  DesktopFixture f;
  ui::Desktop& d = *f.desktop;
  struct Case {
    const char* window;
    std::function<QWidget*()> make;
  };
  std::vector<std::unique_ptr<QWidget>> own;
  auto keep = [&own](QWidget* w) {
    own.emplace_back(w);
    return w;
  };
  const Case cases[] = {
      {"main window", [&] { return static_cast<QWidget*>(d.Main); }},
      {"heat map", [&] { return static_cast<QWidget*>(d.HeatMap); }},
      {"MP map", [&] { return static_cast<QWidget*>(d.MPmap); }},
      {"particle table", [&] { return static_cast<QWidget*>(d.ParticleTable); }},
      {"tile chooser", [&] { return static_cast<QWidget*>(d.TileChooser); }},
      {"options", [&] { return static_cast<QWidget*>(d.Options); }},
      {"machine data", [&] { return static_cast<QWidget*>(d.MachineData); }},
      {"convert FPA data", [&] { return static_cast<QWidget*>(d.ConvertFPAdata); }},
      {"new folder", [&] { return static_cast<QWidget*>(d.CreateNewDir); }},
      {"convert reference spectra", [&] { return static_cast<QWidget*>(d.ConvertRefSpec); }},
      {"reference spectra", [&] { return static_cast<QWidget*>(d.ShowRefSpec); }},
      {"pipeline results", [&] { return static_cast<QWidget*>(d.BRNresults); }},
      {"polymer filter", [&] { return static_cast<QWidget*>(d.PolymerFilter); }},
      {"single spectrum", [&] { return static_cast<QWidget*>(d.SingleSpecCorr); }},
      {"export MP map", [&] { return static_cast<QWidget*>(d.ExportMPmap); }},
      {"field limit", [&] { return static_cast<QWidget*>(d.LimitField); }},
      {"batch", [&] { return static_cast<QWidget*>(d.Batch); }},
      {"about", [&] { return keep(new ui::AboutWindow(nullptr)); }},
      {"reference modes", [&] { return keep(new ui::RefSpecDataWindow()); }},
      {"particle chooser", [&] { return keep(new ui::WhichParticleToAddPixelWindow()); }},
      {"moved files", [&] { return keep(new ui::NewProjectPathWindow(d)); }},
      {"save or save as", [&] { return keep(new ui::SaveOrSaveAsWindow()); }},
      {"heat map filter", [&] { return keep(new ui::FilterHeatmapWindow(d)); }},
  };
  for (const Case& c : cases) {
    QWidget* w = c.make();
    ASSERT_NE(w, nullptr) << c.window;
    w->show();
    QApplication::processEvents();
    EXPECT_GE(TabStops(w).size(), 1u) << c.window;
    const std::vector<std::string> wrong = StepsAgainstTheLayout(w);
    for (const std::string& step : wrong)
      ADD_FAILURE() << c.window << ": Tab goes back from " << step;
    if (!wrong.empty()) {
      std::ostringstream order;
      for (QWidget* s : TabStops(w)) {
        const QRect r = InWindow(s, w);
        order << "\n  " << Name(s) << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
              << r.height();
      }
      ADD_FAILURE() << c.window << ": the order of Tab" << order.str();
    }
    w->hide();
  }
}

}  // namespace
}  // namespace pelora::test
