// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgressPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui/QtHost.h"

namespace pelora::ui {

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
  auto* progress = new QHBoxLayout(this);
  progress->setContentsMargins(0, 0, 0, 0);
  progress->addWidget(new QLabel("Progress", this));
  bar_ = new QProgressBar(this);
  bar_->setObjectName("ProgressBar1");
  bar_->setTextVisible(false);
  bar_->setValue(0);
  progress->addWidget(bar_, 1);
  state_ = new QLabel(this);
  state_->setObjectName("ProcessStateLabel");
  // Of a fixed size: a new stage per tile repaints the label alone instead of laying
  // out the whole window again, which cost a long analysis about 4 ms a tile.
  state_->setFixedSize(560, state_->fontMetrics().height() + 4);
  progress->addWidget(state_);
}

void ProgressPanel::ConnectTo(QtHost& host, QLabel* timeUsed) {
  host.AttachProgress(state_, bar_, timeUsed);
}

QString ProgressPanel::State() const {
  return state_->text();
}

void ProgressPanel::ClearState() {
  state_->clear();
}

}  // namespace pelora::ui
