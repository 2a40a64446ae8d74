// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandButtonsPanel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::ui {

namespace {
QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(26);
  return b;
}
}  // namespace

CommandButtonsPanel::CommandButtonsPanel(QWidget* parent) : QWidget(parent) {
  auto* buttons = new QVBoxLayout(this);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(3);
  loadMosaic_ = Button("Load converted Mosaic", this);
  loadRefSpec_ = Button("Load reference spectra", this);
  analyze_ = Button("Analyze for spectra fit", this);
  showHeatmap_ = Button("Show heatmap           ", this);
  saveProject_ = Button("Save project as         ", this);
  loadProject_ = Button("Load project from file", this);
  limitGraphics_ = Button("Limit graphics shown   ", this);
  autoDetect_ = Button("Run MP detection         ", this);
  script_ = Button("Save to KOL pipeline   ", this);
  loadPipeline_ = Button("Load KOL results         ", this);
  for (QPushButton* b : {loadMosaic_, loadRefSpec_, analyze_, showHeatmap_, saveProject_,
                         loadProject_, limitGraphics_, autoDetect_, script_, loadPipeline_}) {
    b->setFixedWidth(180);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
}

}  // namespace pelora::ui
