// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BatchWindow.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/NumberFormat.h"
#include "project/BatchEntries.h"
#include "project/BatchWorkspace.h"
#include "project/ProgressTapHost.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"
#include "ui/UnsavedWork.h"

namespace pelora::ui {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr int kResultColumn = 4;

// What the last column says of an entry after its run.
std::string ResultText(const BatchEntryResult& r, char sep) {
  if (!r.Error.empty()) return "Failed: " + r.Error;
  if (!r.Analysed) return "Not analysed";
  std::string text = "Analysed";
  if (r.ParticlesFound >= 0) text += ", " + std::to_string(r.ParticlesFound) + " particles";
  return text + " (" + FormatFixed(r.Seconds, 1, sep) + " s)";
}

// "3 of 5 entries done", also for an empty batch ("0 of 0"), which a bar's own range of
// at least one cannot say.
void ShowCount(QProgressBar* bar, int done, int total, const QString& what) {
  bar->setRange(0, std::max(1, total));
  bar->setValue(std::clamp(done, 0, std::max(1, total)));
  bar->setFormat(QString("%1 of %2%3").arg(done).arg(total).arg(what));
}

}  // namespace

BatchWindow::BatchWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Batch processing of MP analysis");
  resize(1480, 720);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout();
  AddProject_BitBtn = new QPushButton("Add a project to the batch", this);
  DeleteProjectBitBtn = new QPushButton("Delete the selected project", this);
  AddRefSpec_BitBtn = new QPushButton("Choose reference library", this);
  AddRefSpec_BitBtn->setToolTip("Batch processing uses the same library for all projects");
  Label2 = new QLabel("Library in use:", this);
  top->addWidget(AddProject_BitBtn, 0, 0);
  top->addWidget(DeleteProjectBitBtn, 0, 1);
  top->addWidget(AddRefSpec_BitBtn, 0, 2);
  top->addWidget(Label2, 0, 3);
  top->setColumnStretch(3, 1);
  layout->addLayout(top);

  ListView1 = new QTreeWidget(this);
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setHeaderLabels({"Project", "Directory", "No of files", "Files", "Result"});
  const int widths[] = {150, 400, 70, 512};
  for (int c = 0; c < 4; ++c) ListView1->setColumnWidth(c, widths[c]);
  layout->addWidget(ListView1, 2);

  auto* progress = new QGridLayout();
  EntriesProgressBar = new QProgressBar(this);
  ShowCount(EntriesProgressBar, 0, 0, " entries done");
  TileStateLabel = new QLabel(this);
  TilesProgressBar = new QProgressBar(this);
  ShowCount(TilesProgressBar, 0, 0, "");
  progress->addWidget(new QLabel("Batch:", this), 0, 0);
  progress->addWidget(EntriesProgressBar, 0, 1);
  progress->addWidget(new QLabel("Entry:", this), 1, 0);
  progress->addWidget(TilesProgressBar, 1, 1);
  progress->addWidget(TileStateLabel, 1, 2);
  progress->setColumnStretch(1, 1);
  progress->setColumnStretch(2, 1);
  layout->addLayout(progress);

  LogbookLabel = new QLabel("Logbook", this);
  LogbookMemo = new QPlainTextEdit(this);
  LogbookMemo->setReadOnly(true);
  LogbookMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  LogbookMemo->setTabStopDistance(8 * LogbookMemo->fontMetrics().horizontalAdvance(' '));
  layout->addWidget(LogbookLabel);
  layout->addWidget(LogbookMemo, 3);

  auto* runs = new QGridLayout();
  RunBatchNoMPBitBtn = new QPushButton("Run batch - no MP-detection", this);
  RunBatchVEXpipelineBitBtn = new QPushButton("Run batch - VEX pipeline for MP-detection", this);
  RunBatchKOLpipelineBitBtn = new QPushButton("Run batch - KOL pipeline for MP-detection", this);
  BitBtn1 = new QPushButton("Interrupt after current batch", this);
  CloseBitBtn = new QPushButton("Close", this);
  runs->addWidget(RunBatchNoMPBitBtn, 0, 0);
  runs->addWidget(RunBatchVEXpipelineBitBtn, 0, 1);
  runs->addWidget(RunBatchKOLpipelineBitBtn, 0, 2);
  runs->addWidget(BitBtn1, 0, 3);
  runs->addWidget(CloseBitBtn, 0, 5);
  runs->setColumnStretch(4, 1);
  layout->addLayout(runs);
  BitBtn1->setEnabled(false);  // only while a batch runs

  auto run = [this](void (BatchWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(AddProject_BitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::AddProject_BitBtnClick));
  connect(DeleteProjectBitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::DeleteProjectBitBtnClick));
  connect(AddRefSpec_BitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::AddRefSpec_BitBtnClick));
  connect(RunBatchNoMPBitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::RunBatchNoMPBitBtnClick));
  connect(RunBatchVEXpipelineBitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::RunBatchVEXpipelineBitBtnClick));
  connect(RunBatchKOLpipelineBitBtn, &QPushButton::clicked, this,
          run(&BatchWindow::RunBatchKOLpipelineBitBtnClick));
  connect(BitBtn1, &QPushButton::clicked, this, run(&BatchWindow::BitBtn1Click));
  connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
}

void BatchWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) Label2->setText(Q(LibraryInUseLabel(desktop_.ws.Library, true)));
  QWidget::showEvent(event);
}

void BatchWindow::AddProject_BitBtnClick() {
  Workspace& ws = desktop_.ws;
  const std::size_t before = ws.Batch.BatchProjects.size();
  // The entry names its own project; the open project stays the one a save writes, also
  // when the entry is refused.
  struct KeepOpenProject {
    Workspace& ws;
    const std::string project = ws.Project.ProjectFileName, machineData = ws.Mosaic.MachineDataFile;
    ~KeepOpenProject() {
      ws.Project.ProjectFileName = project;
      ws.Mosaic.MachineDataFile = machineData;
    }
  } keep{ws};
  const bool added = ChooseAndAddBatchEntry(ws.Mosaic, ws.Project, ws.Batch, desktop_.host);
  if (!added || ws.Batch.BatchProjects.size() == before) return;
  const BatchListRow row = BatchRowOf(ws.Batch.BatchProjects.back());
  auto* item = new QTreeWidgetItem(
      ListView1, {Q(row.Project), Q(row.Directory), Q(row.NoOfFiles), Q(row.Files), QString()});
  ListView1->setCurrentItem(item);
  ShowCount(EntriesProgressBar, 0, ListView1->topLevelItemCount(), " entries done");
}

void BatchWindow::DeleteProjectBitBtnClick() {
  QTreeWidgetItem* item = ListView1->currentItem();
  if (item == nullptr) return;
  const int index = ListView1->indexOfTopLevelItem(item);
  DeleteBatchEntry(desktop_.ws.Batch, index);
  delete item;
  ShowCount(EntriesProgressBar, 0, ListView1->topLevelItemCount(), " entries done");
}

void BatchWindow::AddRefSpec_BitBtnClick() {
  if (!ChooseBatchLibrary(desktop_.ws.User.Settings, desktop_.ws.Library, desktop_.ws.Analysis,
                          desktop_.host))
    return;
  desktop_.Commands().AfterLibraryLoad();
  Label2->setText(Q(LibraryInUseLabel(desktop_.ws.Library, false)));
}

void BatchWindow::RunBatchNoMPBitBtnClick() {
  Run(BatchMode::NoDetection);
}
void BatchWindow::RunBatchVEXpipelineBitBtnClick() {
  Run(BatchMode::VEX);
}
void BatchWindow::RunBatchKOLpipelineBitBtnClick() {
  Run(BatchMode::KOL);
}

void BatchWindow::BitBtn1Click() {
  InterruptBatchClick(desktop_.ws.Batch, desktop_.host);
}

void BatchWindow::SetRunning(bool running) {
  for (QPushButton* b :
       {AddProject_BitBtn, DeleteProjectBitBtn, AddRefSpec_BitBtn, RunBatchNoMPBitBtn,
        RunBatchVEXpipelineBitBtn, RunBatchKOLpipelineBitBtn, CloseBitBtn})
    b->setEnabled(!running);
  // The run lets events through once per tile: the interrupt is the one button that
  // may act then, besides the main window's "Abort process".
  BitBtn1->setEnabled(running);
}

namespace {

// The batch's own host: the main window's questions and progress display, and on each
// pass through pending events the main window's "Abort process" and this window's
// interrupt, which land in the open workspace, handed on to the batch's.
class BatchHost : public ProgressTapHost {
 public:
  BatchHost(Host& inner, Workspace& open, Workspace& batch)
      : ProgressTapHost(inner, nullptr), open_(open), batch_(batch) {}
  void ProcessEvents() override {
    ProgressTapHost::ProcessEvents();
    // Each press counts once, as it did in one shared workspace: the next entry's
    // analysis starts unaborted.
    if (open_.Process.AbortProcess) batch_.Process.AbortProcess = true;
    if (open_.Batch.InterruptBatch) batch_.Batch.InterruptBatch = true;
    open_.Process.AbortProcess = open_.Batch.InterruptBatch = false;
  }

 private:
  Workspace& open_;
  Workspace& batch_;
};

}  // namespace

void BatchWindow::Run(BatchMode mode) {
  DesktopCommands& main = desktop_.Commands();
  Workspace& open = desktop_.ws;
  BatchCanRun(open.Library, open.Batch);
  if (!main.UnsavedState().MayLeave()) return;
  BatchRunRequest request;
  request.Mode = mode;
  request.Weights = main.WeightGridCells();
  request.Checked = main.ListChecks();
  request.UseWholeRange = main.FitWholeRange();
  request.SelectedRef = main.SelectedListRow();
  const char sep = desktop_.ws.User.Format.DecimalSeparator;
  const int entries = ListView1->topLevelItemCount();
  request.OnEntryStart = [this, entries](std::size_t index) {
    ShowCount(EntriesProgressBar, static_cast<int>(index), entries, " entries done");
    ShowCount(TilesProgressBar, 0, 0, "");
    TileStateLabel->setText(QString("Entry %1 of %2").arg(index + 1).arg(entries));
    if (QTreeWidgetItem* item = ListView1->topLevelItem(static_cast<int>(index))) {
      ListView1->setFocus();
      ListView1->setCurrentItem(item);
      item->setText(kResultColumn, "Running");
    }
  };
  request.OnProgress = [this](std::size_t index, const ProgressStep& step) {
    // The core counts its steps (tiles loaded, tiles analysed, the detection's stages)
    // from 0 up to the last one's index; the bar counts them from 1.
    ShowCount(TilesProgressBar, std::clamp(step.Position + 1, 0, step.Max + 1), step.Max + 1, "");
    TileStateLabel->setText(Q(step.State));
    if (QTreeWidgetItem* item = ListView1->topLevelItem(static_cast<int>(index)))
      // A state that counts its steps itself ("Matching tile 3 of 9") is not counted twice.
      item->setText(kResultColumn,
                    "Running: " + Q(step.State) +
                        (Q(step.State).contains(" of ") ? QString()
                                                        : QString(" (%1 of %2)")
                                                              .arg(TilesProgressBar->value())
                                                              .arg(TilesProgressBar->maximum())));
  };
  request.OnEntryDone = [this, sep, entries](std::size_t index, const BatchEntryResult& r) {
    ShowCount(EntriesProgressBar, static_cast<int>(index) + 1, entries, " entries done");
    const QString entry = QString("Entry %1 of %2").arg(index + 1).arg(entries);
    TileStateLabel->setText(r.Failed() ? entry + ", failed"
                                       : entry + ", finished in " +
                                             Q(FormatFixed(r.Seconds, 1, sep)) + " s");
    if (QTreeWidgetItem* item = ListView1->topLevelItem(static_cast<int>(index))) {
      item->setText(kResultColumn, Q(ResultText(r, sep)));
      item->setToolTip(kResultColumn, Q(ResultText(r, sep)));  // an error is longer than the column
    }
  };
  request.OnLogLine = [this](const std::string& line) { LogbookMemo->appendPlainText(Q(line)); };
  for (int k = 0; k < ListView1->topLevelItemCount(); ++k)
    ListView1->topLevelItem(k)->setText(kResultColumn, QString());
  ShowCount(EntriesProgressBar, 0, entries, " entries done");
  ShowCount(TilesProgressBar, 0, 0, "");
  TileStateLabel->clear();
  LogbookMemo->clear();
  LogbookLabel->setText("Logbook");
  SetRunning(true);
  struct Idle {
    BatchWindow* w;
    ~Idle() { w->SetRunning(false); }
  } idle{this};
  // The entries are loaded, analysed and searched in a workspace of their own: the open
  // sample, its particles and its unsaved work stay as they are.
  auto batch = std::make_unique<Workspace>();
  PrepareBatchWorkspace(open.User, open.Library, open.Particles, open.Batch, *batch);
  open.Process.AbortProcess = open.Batch.InterruptBatch = false;
  BatchHost host(desktop_.host, open, *batch);
  lastRun_ = ChooseLogbookAndRunBatch(*batch, host, request);
  open.Process.AbortProcess = open.Batch.InterruptBatch = false;
  if (!lastRun_.Started) return;
  LogbookLabel->setText("Logbook " + Q(lastRun_.Logbook));
  int failed = 0;
  for (const BatchEntryResult& r : lastRun_.Entries) failed += r.Failed();
  if (failed > 0)
    desktop_.host.Message(
        std::to_string(failed) + " of " + std::to_string(lastRun_.Entries.size()) +
        " batch entries did not finish; the list and the logbook " + lastRun_.Logbook + " say why");
  if (lastRun_.Interrupted)
    desktop_.host.SetState("Batch interrupted after entry " +
                           std::to_string(lastRun_.Entries.size()));
  else
    desktop_.host.SetState("Batch finished");
  CloseBitBtn->setFocus();
}

}  // namespace pelora::ui
