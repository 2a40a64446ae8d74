// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SampleFiguresPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/platform/Platform.h"
#include "project/ProjectFile.h"
#include "project/ProjectFileReader.h"
#include "reports/Recovery.h"
#include "reports/ReportValidation.h"
#include "ui/Desktop.h"
#include "ui/DesktopCommands.h"

namespace pelora::ui {

namespace {

// The sidecar's entry as written is kept with the control showing its path, so that an
// entry left alone is written back as it was (a "../" stays relative).
const char* const kEntry = "sidecarEntry";

// The path an entry stands for, as the report finds it, shown without "dir/../".
std::string Resolved(const std::string& sidecar, const std::string& entry) {
  if (entry.empty()) return entry;
  return platform::Utf8FromPath(
      platform::PathFromUtf8(SidecarEntryPath(sidecar, entry)).lexically_normal());
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

void ShowEntry(QLineEdit* e, const std::string& sidecar, const std::optional<std::string>& entry) {
  e->setText(entry ? Q(Resolved(sidecar, *entry)) : QString());
  e->setProperty(kEntry, entry ? Q(*entry) : QString());
}

// The entry of a control: its kept entry while it shows that entry's path, else the path
// as the sidecar names it.
std::optional<std::string> EntryOf(const QLineEdit* e, const std::string& sidecar) {
  const std::string shown = e->text().toStdString();
  if (shown.empty()) return std::nullopt;
  const std::string kept = e->property(kEntry).toString().toStdString();
  if (!kept.empty() && Resolved(sidecar, kept) == shown) return kept;
  return SidecarEntryFor(sidecar, shown);
}

void AddItem(QListWidget* list, const std::string& sidecar, const std::string& entry) {
  auto* item = new QListWidgetItem(Q(Resolved(sidecar, entry)), list);
  item->setData(Qt::UserRole, Q(entry));
  item->setToolTip(item->text());
}

QPushButton* Button(const char* text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

SampleFiguresPanel::SampleFiguresPanel(Desktop& desktop, QWidget* parent)
    : QGroupBox("Lab figures of the sample report", parent), desktop_(desktop) {
  auto* g = new QGridLayout(this);
  SidecarLabel = new QLabel(this);
  SidecarLabel->setWordWrap(true);
  g->addWidget(SidecarLabel, 0, 0, 1, 4);

  auto fileRow = [&](int row, const char* label, const char* tip, QLineEdit*& edit,
                     QPushButton*& choose, QPushButton*& clear) {
    auto* l = new QLabel(label, this);
    l->setToolTip(tip);
    g->addWidget(l, row, 0);
    edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setMinimumWidth(420);
    edit->setToolTip(tip);
    g->addWidget(edit, row, 1);
    choose = Button("Choose...", this);
    clear = Button("Clear", this);
    g->addWidget(choose, row, 2);
    g->addWidget(clear, row, 3);
    connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
  };
  fileRow(1, "Blank subtracted",
          "The procedural blank whose particles are taken off the sample's counts",
          SubtractedBlankEdit, SubtractedBlankBtn, ClearSubtractedBlankBtn);

  auto* blanksLabel = new QLabel("Blanks of the detection limits", this);
  const char* blanksTip =
      "Procedural blanks whose counts give the limits of detection and quantification; none: "
      "the subtracted blank alone";
  blanksLabel->setToolTip(blanksTip);
  g->addWidget(blanksLabel, 2, 0, Qt::AlignTop);
  LimitBlanksList = new QListWidget(this);
  LimitBlanksList->setToolTip(blanksTip);
  LimitBlanksList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LimitBlanksList->setFixedHeight(84);
  g->addWidget(LimitBlanksList, 2, 1);
  auto* blankButtons = new QVBoxLayout();
  AddLimitBlanksBtn = Button("Add...", this);
  RemoveLimitBlankBtn = Button("Remove", this);
  blankButtons->addWidget(AddLimitBlanksBtn);
  blankButtons->addWidget(RemoveLimitBlankBtn);
  blankButtons->addStretch(1);
  g->addLayout(blankButtons, 2, 2);

  fileRow(3, "Recovery (spiked samples)",
          "The particles added to spiked samples and found again: the recovery-corrected columns",
          RecoveryEdit, RecoveryBtn, ClearRecoveryBtn);
  fileRow(4, "Known particles (validation)",
          "Particles whose identity is known: the validation page beside the report", TruthEdit,
          TruthBtn, ClearTruthBtn);
  g->setColumnStretch(1, 1);

  auto run = [this](void (SampleFiguresPanel::*f)()) {
    return [this, f] { desktop_.Commands().RunCommand([&] { (this->*f)(); }); };
  };
  connect(SubtractedBlankBtn, &QPushButton::clicked, this,
          run(&SampleFiguresPanel::ChooseSubtractedBlank));
  connect(AddLimitBlanksBtn, &QPushButton::clicked, this, run(&SampleFiguresPanel::AddLimitBlanks));
  connect(RemoveLimitBlankBtn, &QPushButton::clicked, this,
          run(&SampleFiguresPanel::RemoveLimitBlank));
  connect(RecoveryBtn, &QPushButton::clicked, this, run(&SampleFiguresPanel::ChooseRecovery));
  connect(TruthBtn, &QPushButton::clicked, this, run(&SampleFiguresPanel::ChooseTruth));
  SetEnabled(false);
}

void SampleFiguresPanel::SetEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           SubtractedBlankEdit, SubtractedBlankBtn, ClearSubtractedBlankBtn, LimitBlanksList,
           AddLimitBlanksBtn, RemoveLimitBlankBtn, RecoveryEdit, RecoveryBtn, ClearRecoveryBtn,
           TruthEdit, TruthBtn, ClearTruthBtn})
    w->setEnabled(on);
}

void SampleFiguresPanel::Load(const std::string& projectFile) {
  sidecar_ = projectFile.empty() ? std::string() : SampleMetadataPath(projectFile);
  usable_ = false;
  loaded_ = SampleMetadata{};
  ShowEntry(SubtractedBlankEdit, sidecar_, std::nullopt);
  LimitBlanksList->clear();
  ShowEntry(RecoveryEdit, sidecar_, std::nullopt);
  ShowEntry(TruthEdit, sidecar_, std::nullopt);
  if (sidecar_.empty()) {
    SidecarLabel->setText(
        "Save the project first: these settings are kept beside it, in the sample's file.");
    SetEnabled(false);
    return;
  }
  try {
    loaded_ = ReadSampleMetadataOf(projectFile);
  } catch (const Error& e) {
    // Shown, not written over: the file is the analyst's to mend.
    SidecarLabel->setText(
        Q("The sample's file cannot be read, so these settings cannot be "
          "changed here: " +
          std::string(e.what())));
    SetEnabled(false);
    return;
  }
  loaded_.File = sidecar_;
  usable_ = true;
  SetEnabled(true);
  SidecarLabel->setText(
      Q("Kept in " + sidecar_ + ", beside the project, which the sample report reads."));
  ShowEntry(SubtractedBlankEdit, sidecar_, loaded_.BlankProject);
  for (const std::string& b : loaded_.BlankProjects) AddItem(LimitBlanksList, sidecar_, b);
  ShowEntry(RecoveryEdit, sidecar_, loaded_.RecoveryFile);
  ShowEntry(TruthEdit, sidecar_, loaded_.TruthFile);
}

std::string SampleFiguresPanel::StartFolder() const {
  return FolderOf(desktop_.ws.Project.ProjectFileName);
}

void SampleFiguresPanel::CheckBlank(const std::string& file) const {
  if (!FileExists(file)) throw IoError(FileMessage(file, "the blank project does not exist"));
  // Read as the report reads a project, so that a file that is none stops here.
  ReadProjectFile(file, desktop_.ws.User.Settings, desktop_.ws.User.Format.DecimalSeparator);
}

void SampleFiguresPanel::CheckRecovery(const std::string& file) const {
  ReadRecovery(file);
}

void SampleFiguresPanel::CheckTruth(const std::string& file) const {
  const float side = desktop_.ws.Mosaic.FPAresolution;
  ReadKnownParticles(file, side > 0 ? side : 1.0);
}

void SampleFiguresPanel::CheckFiles() const {
  if (!usable_) return;
  const SampleMetadata m = Taken();
  // What the sidecar held before is the report's to refuse: an old entry that went bad does
  // not keep the analyst from saving the other options.
  if (SampleMetadataJson(m) == SampleMetadataJson(loaded_)) return;
  if (const auto b = BlankProjectPath(m)) CheckBlank(*b);
  for (const std::string& b : BlankProjectPaths(m)) CheckBlank(b);
  if (const auto r = RecoveryFilePath(m)) CheckRecovery(*r);
  if (const auto t = TruthFilePath(m)) CheckTruth(*t);
}

SampleMetadata SampleFiguresPanel::Taken() const {
  SampleMetadata m = loaded_;
  if (!usable_) return m;
  m.BlankProject = EntryOf(SubtractedBlankEdit, sidecar_);
  m.BlankProjects.clear();
  for (int i = 0; i < LimitBlanksList->count(); ++i)
    m.BlankProjects.push_back(
        LimitBlanksList->item(i)->data(Qt::UserRole).toString().toStdString());
  m.RecoveryFile = EntryOf(RecoveryEdit, sidecar_);
  m.TruthFile = EntryOf(TruthEdit, sidecar_);
  return m;
}

void SampleFiguresPanel::Save() {
  if (!usable_) return;
  const SampleMetadata m = Taken();
  // Nothing changed writes nothing: no sidecar is made for a sample that has none.
  if (SampleMetadataJson(m) == SampleMetadataJson(loaded_)) return;
  WriteSampleMetadata(sidecar_, m);
  loaded_ = m;
}

void SampleFiguresPanel::ChooseSubtractedBlank() {
  FileDialog d;
  d.Title = "Choose the procedural blank to subtract";
  d.Filter = kProjectFilter;
  d.InitialDir = StartFolder();
  const std::vector<std::string> files = desktop_.host.OpenFiles(d);
  if (files.empty()) return;
  CheckBlank(files.front());
  SubtractedBlankEdit->setText(Q(files.front()));
}

void SampleFiguresPanel::AddLimitBlanks() {
  FileDialog d;
  d.Title = "Add procedural blanks for the detection limits";
  d.Filter = kProjectFilter;
  d.InitialDir = StartFolder();
  d.MultiSelect = true;
  const std::vector<std::string> files = desktop_.host.OpenFiles(d);
  // All are checked before any is added: a bad one adds none.
  for (const std::string& f : files) CheckBlank(f);
  for (const std::string& f : files) {
    const std::string entry = SidecarEntryFor(sidecar_, f);
    bool listed = false;
    for (int i = 0; i < LimitBlanksList->count(); ++i)
      listed = listed ||
               Resolved(sidecar_,
                        LimitBlanksList->item(i)->data(Qt::UserRole).toString().toStdString()) == f;
    if (!listed) AddItem(LimitBlanksList, sidecar_, entry);
  }
}

void SampleFiguresPanel::RemoveLimitBlank() {
  for (QListWidgetItem* item : LimitBlanksList->selectedItems()) delete item;
}

void SampleFiguresPanel::ChooseRecovery() {
  FileDialog d;
  d.Title = "Choose the recovery file of the spiked samples";
  d.Filter = "Recovery file (*.json)|*.json|Any file (*.*)|*.*";
  d.InitialDir = StartFolder();
  const std::vector<std::string> files = desktop_.host.OpenFiles(d);
  if (files.empty()) return;
  CheckRecovery(files.front());
  RecoveryEdit->setText(Q(files.front()));
}

void SampleFiguresPanel::ChooseTruth() {
  FileDialog d;
  d.Title = "Choose the file of known particles for the validation";
  d.Filter = "Known particles (*.csv;*.geojson;*.json)|*.csv;*.geojson;*.json|Any file (*.*)|*.*";
  d.InitialDir = StartFolder();
  const std::vector<std::string> files = desktop_.host.OpenFiles(d);
  if (files.empty()) return;
  CheckTruth(files.front());
  TruthEdit->setText(Q(files.front()));
}

}  // namespace pelora::ui
