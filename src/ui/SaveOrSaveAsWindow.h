// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Save or Save As" window: before new weights are applied, whether the active
// project is updated or a new project is made. Its answer is SaveProjectMode.
#include <QDialog>
#include <cstdint>
#include <optional>

#include "core/Host.h"

class QPushButton;
class QLabel;

namespace pelora::ui {

constexpr std::uint8_t kSaveUpdate = 1;
constexpr std::uint8_t kSaveAsNew = 2;
constexpr std::uint8_t kSaveCancelled = 255;

class SaveOrSaveAsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SaveOrSaveAsWindow(QWidget* parent = nullptr);
  // Shows the window modally; SaveUpdate, SaveAsNew, or SaveCancelled when it is
  // closed any other way.
  std::uint8_t Ask();
  // The same as the host's answer: nullopt when cancelled.
  std::optional<SaveChoice> Choose();

  QLabel* Label1;
  QPushButton* SaveBitBtn;
  QPushButton* SaveAsBitBtn;
  QPushButton* CancelBitBtn;
  std::uint8_t Mode = kSaveCancelled;
};

}  // namespace pelora::ui
