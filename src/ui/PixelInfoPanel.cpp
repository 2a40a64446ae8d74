// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PixelInfoPanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pelora::ui {

namespace {

QLabel* InfoLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFixedWidth(290);
  return l;
}

}  // namespace

PixelInfoPanel::PixelInfoPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  waveNumber_ = InfoLabel("Wavenumber:", this);
  mapXY_ = InfoLabel("[x,y] coordinates, map:", this);
  tileXY_ = InfoLabel("[x,y] coordinates, tile:", this);
  mapIJ_ = InfoLabel("[i,j] coordinates, map:", this);
  tileIJ_ = InfoLabel("[i,j] coordinates, tile:", this);
  for (QLabel* l : {waveNumber_, mapXY_, tileXY_, mapIJ_, tileIJ_}) layout->addWidget(l);
}

void PixelInfoPanel::SetWaveNumber(const std::string& text) {
  waveNumber_->setText(QString::fromStdString(text));
}

void PixelInfoPanel::SetCoordinates(const PixelLabelTexts& texts) {
  mapXY_->setText(QString::fromStdString(texts.MapXY));
  tileXY_->setText(QString::fromStdString(texts.TileXY));
  mapIJ_->setText(QString::fromStdString(texts.MapIJ));
  tileIJ_->setText(QString::fromStdString(texts.TileIJ));
}

QString PixelInfoPanel::WaveNumberText() const {
  return waveNumber_->text();
}

QString PixelInfoPanel::MapIJText() const {
  return mapIJ_->text();
}

QString PixelInfoPanel::TileIJText() const {
  return tileIJ_->text();
}

}  // namespace pelora::ui
