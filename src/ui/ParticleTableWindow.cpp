// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ParticleTableWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "PeloraVersion.h"
#include "core/DefaultsFile.h"
#include "core/Paths.h"
#include "figures/ReportFigures.h"
#include "particles/MPmapView.h"
#include "particles/MaxFitSpectra.h"
#include "particles/ParticleReport.h"
#include "particles/ParticleTableCommands.h"
#include "project/ProjectParticles.h"
#include "reports/ConfidenceTable.h"
#include "ui/Desktop.h"
#include "ui/RadioGroup.h"

namespace pelora::ui {

namespace {
constexpr int kColumns = 12;  // ShowParticles's own
constexpr int kAllColumns = kColumns + static_cast<int>(kConfidenceHeader.size());  // and these
}  // namespace

ParticleTableWindow::ParticleTableWindow(Desktop& desktop, ParticleChoice initial, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
  setWindowTitle("Show automatically detected MP particles");
  resize(1250, 600);
  auto* layout = new QVBoxLayout(this);
  MPfoundStringGrid = new TStringGrid(kAllColumns, 2, 0, 1, this);
  MPfoundStringGrid->SetEditable(true);
  for (int c = 0; c < kAllColumns; ++c) {
    MPfoundStringGrid->SetColsDefaultAlignment(c, Alignment::Center);
    MPfoundStringGrid->SetColWidth(c, c == 3 ? 150 : c == 6 || c == kColumns ? 124 : 100);
  }
  layout->addWidget(MPfoundStringGrid, 1);

  auto* controls = new QGridLayout();
  AllOrMPRadioGroup =
      new RadioGroup("What to report", {"Show only MP", "Show all particles"}, this);
  AllOrMPRadioGroup->SetItemIndex(static_cast<int>(initial));
  shownChoice_ = static_cast<int>(initial);
  MakeCSVBitBtn = new QPushButton("Create a csv file", this);
  DeleteMPBitBtn = new QPushButton("Delete Particle", this);
  SaveMPtableBitBtn = new QPushButton("Save to MP file", this);
  MaxFitSpecOutBitBtn = new QPushButton("Max fit spectra output", this);
  ExportXYallParticlesBitBtn = new QPushButton("Export particle-xy", this);
  SampleReportBitBtn = new QPushButton("Sample report", this);
  SampleReportBitBtn->setToolTip(
      "Summary by polymer, size class and shape, the figures and the report page, written into "
      "a folder and opened in the browser");
  OpenPage = [](const std::string& page) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page)));
  };
  controls->addWidget(AllOrMPRadioGroup, 0, 0, 2, 1);
  controls->addWidget(MakeCSVBitBtn, 0, 1);
  controls->addWidget(DeleteMPBitBtn, 1, 1);
  controls->addWidget(SaveMPtableBitBtn, 0, 2);
  controls->addWidget(MaxFitSpecOutBitBtn, 1, 2);
  controls->addWidget(ExportXYallParticlesBitBtn, 0, 3);
  controls->addWidget(SampleReportBitBtn, 1, 3);
  SortByMarginCheckBox = new QCheckBox("Sort by margin", this);
  SortByMarginCheckBox->setToolTip(
      "The particles whose best score lies closest to another material's first, for review");
  controls->addWidget(SortByMarginCheckBox, 0, 4);
  controls->setColumnStretch(5, 1);
  layout->addLayout(controls);
  // Tab goes through the buttons row by row, as they are read, after the choice beside them.
  QWidget* order[] = {MakeCSVBitBtn,        SaveMPtableBitBtn, ExportXYallParticlesBitBtn,
                      SortByMarginCheckBox, DeleteMPBitBtn,    MaxFitSpecOutBitBtn,
                      SampleReportBitBtn};
  for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

  auto run = [this](void (ParticleTableWindow::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(AllOrMPRadioGroup, &RadioGroup::Clicked, this,
          run(&ParticleTableWindow::AllOrMPRadioGroupClick));
  connect(MakeCSVBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::MakeCSVBitBtnClick));
  connect(DeleteMPBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::DeleteMPBitBtnClick));
  connect(SaveMPtableBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::SaveMPtableBitBtnClick));
  connect(MaxFitSpecOutBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::MaxFitSpecOutBitBtnClick));
  connect(ExportXYallParticlesBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::ExportXYallParticlesBitBtnClick));
  connect(SampleReportBitBtn, &QPushButton::clicked, this,
          run(&ParticleTableWindow::SampleReportBitBtnClick));
  connect(SortByMarginCheckBox, &QCheckBox::toggled, this,
          [this] { desktop_.Commands().RunCommand([&] { Refill(); }); });
  connect(MPfoundStringGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) {
            desktop_.Commands().RunCommand([&] { MPfoundStringGridSelectCell(row); });
          });
}

ParticleChoice ParticleTableWindow::Choice() const {
  return shownChoice_ == 1 ? ParticleChoice::AllParticles : ParticleChoice::OnlyMP;
}

void ParticleTableWindow::ShowParticles() {
  Workspace& ws = desktop_.ws;
  const int selected = MPfoundStringGrid->currentRow();
  const ParticleTable table =
      pelora::ShowParticles(ws.User, ws.Mosaic, ws.Library, ws.Particles, Choice());
  selectEnabled_[1] = false;
  MPfoundStringGrid->setUpdatesEnabled(false);
  const std::vector<std::array<std::string, 3>> confidence =
      ConfidenceCells(ws.Library, ws.Particles, table.RowParticle, ws.User.Format.DecimalSeparator);
  std::vector<int> order(table.Rows.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<int>(r);
  if (SortByMarginCheckBox->isChecked())
    order = RowsByMargin(ws.Library, ws.Particles, table.RowParticle);
  tableRowAt_.clear();
  MPfoundStringGrid->setRowCount(table.RowCount());
  for (int c = 0; c < kColumns; ++c) MPfoundStringGrid->SetCellText(c, 0, table.Header[c]);
  for (std::size_t c = 0; c < kConfidenceHeader.size(); ++c)
    MPfoundStringGrid->SetCellText(kColumns + static_cast<int>(c), 0, kConfidenceHeader[c]);
  for (std::size_t place = 0; place < order.size(); ++place) {
    const auto r = static_cast<std::size_t>(order[place]);
    const int row = static_cast<int>(place) + 1;
    tableRowAt_.push_back(order[place] + 1);
    for (int c = 0; c < kColumns; ++c) MPfoundStringGrid->SetCellText(c, row, table.Rows[r][c]);
    if (r < confidence.size())
      for (std::size_t c = 0; c < confidence[r].size(); ++c)
        MPfoundStringGrid->SetCellText(kColumns + static_cast<int>(c), row, confidence[r][c]);
  }
  MPfoundStringGrid->setUpdatesEnabled(true);
  shown_ = true;
  if (selected > 1 && selected - 1 < MPfoundStringGrid->rowCount())
    MPfoundStringGrid->setCurrentCell(selected - 1, MPfoundStringGrid->currentColumn());
  selectEnabled_[1] = true;
}

void ParticleTableWindow::AllOrMPRadioGroupClick() {
  const int choice = AllOrMPRadioGroup->ItemIndex();
  if (choice == shownChoice_) return;
  shownChoice_ = choice;
  ShowParticles();
}

int ParticleTableWindow::TableRowOfGridRow(int gridRow) const {
  if (gridRow < 1 || static_cast<std::size_t>(gridRow) > tableRowAt_.size()) return gridRow;
  return tableRowAt_[static_cast<std::size_t>(gridRow) - 1];
}

int ParticleTableWindow::GridRowOfTableRow(int tableRow) const {
  for (std::size_t k = 0; k < tableRowAt_.size(); ++k)
    if (tableRowAt_[k] == tableRow) return static_cast<int>(k) + 1;
  return tableRow;
}

void ParticleTableWindow::SelectRowQuietly(int tableRow) {
  const int row = GridRowOfTableRow(tableRow);
  if (row < 1 || row >= MPfoundStringGrid->rowCount()) return;
  selectEnabled_[0] = false;
  MPfoundStringGrid->setCurrentCell(row, std::max(MPfoundStringGrid->currentColumn(), 0));
  selectEnabled_[0] = true;
}

void ParticleTableWindow::FollowParticle(int particle) {
  if (!shown_) return;
  if (auto row = TableRowOfParticle(desktop_.ws.Particles, Choice(), particle))
    SelectRowQuietly(*row);
}

void ParticleTableWindow::Refill() {
  if (shown_) ShowParticles();
}

void ParticleTableWindow::MPfoundStringGridSelectCell(int row) {
  Workspace& ws = desktop_.ws;
  if (!selectEnabled_[0] || !selectEnabled_[1]) return;
  if (MPfoundStringGrid->rowCount() < 2 || row == lastRow_) return;
  const auto zoom =
      SelectTableRow(ws.User.Settings, ws.Mosaic, ws.Particles, Choice(), TableRowOfGridRow(row));
  if (!zoom) return;
  desktop_.View.MapX = zoom->MapX;
  desktop_.View.MapY = zoom->MapY;
  emit ParticleChosen(*zoom);
  MPfoundStringGrid->setFocus();
  lastRow_ = row;
  desktop_.View.CrossHairOverview = false;
  const int owner = OwnerOfPixel(ws.Particles, desktop_.View.MapX, desktop_.View.MapY);
  if (owner >= 0)
    emit ReferenceAtPixel(
        static_cast<int>(ws.Particles.MPlist[static_cast<std::size_t>(owner)].RefIndex));
}

void ParticleTableWindow::MakeCSVBitBtnClick() {
  pelora::SaveParticleTableCsv(desktop_.ws.User, desktop_.ws.Mosaic, desktop_.ws.Library,
                               desktop_.ws.Particles, desktop_.ws.Project, desktop_.host, Choice());
}

void ParticleTableWindow::DeleteMPBitBtnClick() {
  emit RemoveParticleAsked();
}

void ParticleTableWindow::SaveMPtableBitBtnClick() {
  emit SaveParticlesAsked();
}

void ParticleTableWindow::MaxFitSpecOutBitBtnClick() {
  const std::vector<std::string> files =
      MaxFitSpecOut(desktop_.ws.User, desktop_.ws.Mosaic, desktop_.ws.Tile, desktop_.ws.Library,
                    desktop_.ws.Particles, desktop_.ws.Project, desktop_.host, desktop_.View.MapX,
                    desktop_.View.MapY);
  desktop_.host.SetState(std::to_string(files.size()) + " max fit spectra files written");
  emit PixelSpectrumChanged();
}

void ParticleTableWindow::ExportXYallParticlesBitBtnClick() {
  pelora::ExportParticleCoordinates(desktop_.ws.User, desktop_.ws.Mosaic, desktop_.ws.Library,
                                    desktop_.ws.Particles, desktop_.ws.Project, desktop_.host);
}

void ParticleTableWindow::SampleReportBitBtnClick() {
  Workspace& ws = desktop_.ws;
  Host& host = desktop_.host;
  // The report names its sample after the project and reads the sidecar beside it.
  if (ws.Project.ProjectFileName.empty()) {
    host.Message("Save the project first: the sample report is made for a saved project.");
    return;
  }
  const std::optional<std::string> folder =
      host.ChooseFolder("Folder for the sample report", FolderOf(ws.Project.ProjectFileName));
  if (!folder || folder->empty()) return;
  host.SetBusy(true);
  host.SetState("Writing the sample report");
  host.ProcessEvents();
  // The blank named by the sidecar is found as the command line finds it, with this
  // desktop's defaults.
  auto loadBlank = [&](Workspace& blank, const std::string& file) {
    blank.User.DefaultsFileName = ws.User.DefaultsFileName;
    ReadDefaultsAtStart(blank.User);
    blank.User.Format = ws.User.Format;
    LoadProjectWithParticles(blank, host, file, "", Choice(), Pipeline::VEX);
  };
  Workspace blankWs;
  // The blanks, recovery and known particles are the sidecar's, as the options window keeps them.
  SampleReport report = ReportOfLoadedProject(
      ws.User.Settings, ws.Mosaic, ws.Library, ws.Particles, ws.Project, "", "", loadBlank,
      ReportOptionsOf(ws.User.Report, Choice() == ParticleChoice::AllParticles), blankWs);
  report.ParticleFile = "the particles of the desktop";
  const std::vector<std::string> written =
      figures::WriteReportWithFigures(ws.User.Settings, ws.Mosaic, ws.Library, ws.Analysis,
                                      ws.Particles, ws.Project, report, *folder, PELORA_VERSION);
  host.SetBusy(false);
  const std::string page = written.back();
  host.SetState("Sample report written: " + page);
  // Said in a question, not only in the state line, which an analyst looking at the
  // table does not read; the page opens only when asked for.
  if (!host.Confirm("The sample report is written to " + *folder + " (" +
                    std::to_string(written.size()) + " files). Open its page " + page +
                    " in the browser?"))
    return;
  if (!OpenPage(page))
    host.Message("The sample report is written, but no browser could be started to show " + page +
                 ".");
}

void ParticleTableWindow::FormShow() {
  lastRow_ = 0;
  selectEnabled_ = {true, true};
  ShowParticles();
}

void ParticleTableWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) desktop_.Commands().RunCommand([&] { FormShow(); });
  QWidget::showEvent(event);
}

void ParticleTableWindow::closeEvent(QCloseEvent* event) {
  shown_ = false;
  QWidget::closeEvent(event);
}

}  // namespace pelora::ui
