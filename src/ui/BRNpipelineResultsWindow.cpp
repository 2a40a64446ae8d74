// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BRNpipelineResultsWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "core/ProjectDialogs.h"
#include "ui/Desktop.h"

namespace pelora::ui {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

BRNpipelineResultsWindow::BRNpipelineResultsWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("BRN pipeline results");
  resize(560, 520);
  auto* layout = new QGridLayout(this);
  BRNresultsListBox = new QListWidget(this);
  layout->addWidget(BRNresultsListBox, 0, 0, 6, 1);
  layout->setColumnStretch(0, 1);

  TrackBar1 = new QSlider(Qt::Vertical, this);
  TrackBar1->setRange(0, 99);
  TrackBar1->setPageStep(1);
  // Position 0 is the top of the slider, the best grade.
  TrackBar1->setInvertedAppearance(true);
  TrackBar1->setInvertedControls(true);
  TrackBar1->setValue(review_.Position);
  layout->addWidget(TrackBar1, 0, 1, 5, 1);
  auto* scale = new QVBoxLayout();
  Label1 = new QLabel("Very good", this);
  Label2 = new QLabel("Good", this);
  Label3 = new QLabel("Satisfactory", this);
  Label4 = new QLabel("Inadequate", this);
  Label5 = new QLabel("Fail", this);
  for (QLabel* l : {Label1, Label2, Label3, Label4, Label5}) {
    scale->addWidget(l);
    if (l != Label5) scale->addStretch(1);
  }
  layout->addLayout(scale, 0, 2, 5, 1);

  EvaluateBitBtn = new QPushButton("Evaluate (e)", this);
  ShowSpecBitBtn = new QPushButton("Show spectra", this);
  CheckBox1 = new QCheckBox("Link listbox to show spectra", this);
  SaveBitBtn = new QPushButton("Save to file", this);
  auto* buttons = new QVBoxLayout();
  for (QWidget* w :
       std::initializer_list<QWidget*>{EvaluateBitBtn, ShowSpecBitBtn, CheckBox1, SaveBitBtn})
    buttons->addWidget(w);
  layout->addLayout(buttons, 5, 1, 1, 2);

  BRNresultsListBox->installEventFilter(this);
  TrackBar1->installEventFilter(this);
  auto run = [this](void (BRNpipelineResultsWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(TrackBar1, &QSlider::valueChanged, this, run(&BRNpipelineResultsWindow::TrackBar1Change));
  connect(EvaluateBitBtn, &QPushButton::clicked, this,
          run(&BRNpipelineResultsWindow::EvaluateBitBtnClick));
  connect(ShowSpecBitBtn, &QPushButton::clicked, this,
          run(&BRNpipelineResultsWindow::ShowSpecBitBtnClick));
  connect(SaveBitBtn, &QPushButton::clicked, this, run(&BRNpipelineResultsWindow::SaveBitBtnClick));
  // A click or an arrow key moves the selection; with the link on, the row is shown.
  connect(BRNresultsListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (filling_) return;
    review_.Selected = row;
    if (CheckBox1->isChecked()) desktop_.Commands().RunCommand([&] { ShowSpecBitBtnClick(); });
  });
}

void BRNpipelineResultsWindow::FillList() {
  filling_ = true;
  BRNresultsListBox->clear();
  for (const std::string& e : review_.Entries) BRNresultsListBox->addItem(Q(e));
  if (review_.Selected >= 0) BRNresultsListBox->setCurrentRow(review_.Selected);
  filling_ = false;
}

void BRNpipelineResultsWindow::ShowReview() {
  FillList();
  show();
  raise();
}

void BRNpipelineResultsWindow::TrackBar1Change() {
  review_.Position = TrackBar1->value();
  EvaluateBitBtn->setText(
      Q(EvaluateCaption(review_.Position, desktop_.ws.User.Format.DecimalSeparator)));
}

void BRNpipelineResultsWindow::EvaluateBitBtnClick() {
  review_.Selected = BRNresultsListBox->currentRow();
  const int graded = review_.Selected;
  EvaluatePipelineRow(desktop_.ws.User.Format, desktop_.ws.Particles, review_);
  filling_ = true;
  BRNresultsListBox->item(graded)->setText(Q(review_.Entries[static_cast<std::size_t>(graded)]));
  BRNresultsListBox->setCurrentRow(review_.Selected);
  filling_ = false;
  ShowSpecBitBtnClick();
}

void BRNpipelineResultsWindow::ShowSpecBitBtnClick() {
  Workspace& ws = desktop_.ws;
  const int row = BRNresultsListBox->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= ws.Particles.BRNpipeline.size()) return;
  const BRNpipelineType& r = ws.Particles.BRNpipeline[static_cast<std::size_t>(row)];
  DesktopCommands& main = desktop_.Commands();
  main.ShowPixelSpectrum(r.x, r.y);
  main.SelectReferenceRow(r.ID, ws.Library.RefSpecLoaded);
  BRNresultsListBox->setFocus();
}

void BRNpipelineResultsWindow::SaveBitBtnClick() {
  FileDialog d = DialogForProjectFile(desktop_.ws.Project, "Save the graded pipeline results",
                                      "pipeline-results", "txt");
  d.Filter = "BRN pipeline results (*.txt)|*.txt|Any file (*.*)|*.*";
  d.DefaultExt = ".txt";
  const auto path = desktop_.host.SaveFile(d);
  if (!path) return;
  WriteGradedPipelineFile(desktop_.ws.Particles, *path);
}

bool BRNpipelineResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == BRNresultsListBox || watched == TrackBar1)) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_E) {
      desktop_.Commands().RunCommand([&] { EvaluateBitBtnClick(); });
      return true;
    }
    if (watched == TrackBar1) {
      // The slider takes its key, then hands the focus back to the list.
      static_cast<QObject*>(TrackBar1)->event(event);
      BRNresultsListBox->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pelora::ui
