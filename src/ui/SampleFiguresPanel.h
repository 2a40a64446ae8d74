// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options window's part for the lab figures of the sample report: the blank that is
// subtracted, the blanks of the detection limits, the spiked samples' recovery and the known
// particles of a validation. They are facts of the sample, not of the user, so they are kept
// in the sample's sidecar (<project>.sample.json), which the report reads: the panel shows
// the sidecar of the active project and writes it back whole, its other keys as they were.
#include <QGroupBox>
#include <string>

#include "reports/SampleMetadata.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelora::ui {

class Desktop;

class SampleFiguresPanel : public QGroupBox {
  Q_OBJECT
 public:
  SampleFiguresPanel(Desktop& desktop, QWidget* parent);

  // The sidecar of projectFile into the controls. Without a project, or with a sidecar that
  // cannot be read (the note says why, naming it), the controls are off and Save writes nothing.
  void Load(const std::string& projectFile);
  // Each file the controls name is read as the report reads it; the first that cannot be
  // stops with its error, naming the file.
  void CheckFiles() const;
  // The sidecar as the controls give it; written (atomically) only when it differs from
  // what was loaded.
  SampleMetadata Taken() const;
  void Save();

  void ChooseSubtractedBlank();
  void AddLimitBlanks();
  void RemoveLimitBlank();
  void ChooseRecovery();
  void ChooseTruth();

  QLabel* SidecarLabel;
  QLineEdit* SubtractedBlankEdit;
  QPushButton* SubtractedBlankBtn;
  QPushButton* ClearSubtractedBlankBtn;
  QListWidget* LimitBlanksList;
  QPushButton* AddLimitBlanksBtn;
  QPushButton* RemoveLimitBlankBtn;
  QLineEdit* RecoveryEdit;
  QPushButton* RecoveryBtn;
  QPushButton* ClearRecoveryBtn;
  QLineEdit* TruthEdit;
  QPushButton* TruthBtn;
  QPushButton* ClearTruthBtn;

 private:
  void SetEnabled(bool on);
  void CheckBlank(const std::string& file) const;
  void CheckRecovery(const std::string& file) const;
  void CheckTruth(const std::string& file) const;
  std::string StartFolder() const;

  Desktop& desktop_;
  std::string sidecar_;  // empty: no project, nothing is kept
  bool usable_ = false;
  SampleMetadata loaded_;
};

}  // namespace pelora::ui
