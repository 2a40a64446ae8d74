// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser shown when a pixel to include touches more than one particle.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace pelora::ui {

class WhichParticleToAddPixelWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WhichParticleToAddPixelWindow(QWidget* parent = nullptr);

  // Shows the candidates modally with the first one selected; the index of the
  // chosen line on OK, nullopt when the dialog is closed otherwise.
  std::optional<int> Choose(const std::vector<std::string>& lines);

  QLabel* Label1;
  QListWidget* PosPartListBox;
  QPushButton* BitBtn1;
};

}  // namespace pelora::ui
