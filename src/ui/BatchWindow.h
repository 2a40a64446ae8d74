// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Batch processing of MP analysis": the list of mosaics with their projects, the
// library they share, the three run buttons and the interrupt. The run goes through
// the batch core; the window shows each entry's outcome, the progress over the
// entries and over the running entry's tiles, and the logbook as it is written.
#include <QWidget>

#include "project/BatchRun.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace pelora::ui {

class Desktop;

class BatchWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BatchWindow(Desktop& desktop, QWidget* parent = nullptr);

  void AddProject_BitBtnClick();
  void DeleteProjectBitBtnClick();
  void AddRefSpec_BitBtnClick();
  void RunBatchNoMPBitBtnClick();
  void RunBatchVEXpipelineBitBtnClick();
  void RunBatchKOLpipelineBitBtnClick();
  void BitBtn1Click();
  // The result of the last run (tests read it).
  const BatchRunResult& LastRun() const { return lastRun_; }

  QPushButton* AddProject_BitBtn;
  QPushButton* DeleteProjectBitBtn;
  QPushButton* AddRefSpec_BitBtn;
  QLabel* Label2;
  QTreeWidget* ListView1;
  QPushButton* RunBatchNoMPBitBtn;
  QPushButton* RunBatchVEXpipelineBitBtn;
  QPushButton* RunBatchKOLpipelineBitBtn;
  QPushButton* BitBtn1;
  QPushButton* CloseBitBtn;
  QProgressBar* EntriesProgressBar;  // entries done of all
  QLabel* TileStateLabel;            // what the running entry does
  QProgressBar* TilesProgressBar;    // the tile it is at, of its tiles
  QLabel* LogbookLabel;
  QPlainTextEdit* LogbookMemo;  // the logbook's lines, read only

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run(BatchMode mode);
  void SetRunning(bool running);
  Desktop& desktop_;
  BatchRunResult lastRun_;
};

}  // namespace pelora::ui
