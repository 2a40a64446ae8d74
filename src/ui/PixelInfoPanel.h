// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's labels of the chosen pixel: the selected wavenumber and the
// pixel's coordinates on the map and in its tile. The window sets them; tests and
// the analyst read them.
#include <QString>
#include <QWidget>

#include "analysis/SpectrumView.h"

class QLabel;

namespace pelora::ui {

class PixelInfoPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PixelInfoPanel(QWidget* parent = nullptr);

  void SetWaveNumber(const std::string& text);
  void SetCoordinates(const PixelLabelTexts& texts);

  QString WaveNumberText() const;
  QString MapIJText() const;
  QString TileIJText() const;

 private:
  QLabel* waveNumber_;
  QLabel* mapXY_;
  QLabel* tileXY_;
  QLabel* mapIJ_;
  QLabel* tileIJ_;
};

}  // namespace pelora::ui
