// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtHost.h"

#include <QSettings>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>

namespace pelora::ui {

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

QStringList Entries(const std::string& filter) {
  QStringList entries;
  std::vector<std::string> parts = Split(filter, '|');
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
    QString caption = QString::fromStdString(parts[k]).trimmed();
    const int open = caption.lastIndexOf('(');
    if (open > 0 && caption.endsWith(')')) caption = caption.left(open).trimmed();
    QStringList patterns;
    for (const std::string& p : Split(parts[k + 1], ';')) {
      const QString q = QString::fromStdString(p).trimmed();
      if (q.isEmpty()) continue;
      for (const QString& v : {q.toLower(), q.toUpper()})
        if (!patterns.contains(v)) patterns << v;
    }
    entries << caption + " (" + patterns.join(' ') + ")";
  }
  return entries;
}

}  // namespace

QString QtFilter(const std::string& filter) {
  return Entries(filter).join(";;");
}

QString QtFilterEntry(const std::string& filter, int index) {
  QStringList e = Entries(filter);
  return index >= 1 && index <= e.size() ? e[index - 1] : QString();
}

QtHost::QtHost(QWidget* parent) : parent_(parent) {}

void QtHost::AttachProgress(QLabel* state, QProgressBar* bar, QLabel* time) {
  state_ = state;
  bar_ = bar;
  time_ = time;
}

void QtHost::DoMessage(const std::string& text) {
  QMessageBox::information(parent_, QApplication::applicationName(), QString::fromStdString(text));
}

bool QtHost::DoConfirm(const std::string& text) {
  return QMessageBox::question(parent_, QApplication::applicationName(),
                               QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

std::unique_ptr<QMessageBox> SaveChangesBox(QWidget* parent, const std::string& text) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Warning, QApplication::applicationName(), QString::fromStdString(text),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box->setInformativeText("Your changes will be lost if you don't save them.");
  box->setDefaultButton(QMessageBox::Save);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

SaveChangesAnswer QtHost::DoAskSaveChanges(const std::string& text) {
  const auto box = SaveChangesBox(parent_, text);
  switch (box->exec()) {
    case QMessageBox::Save:
      return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
      return SaveChangesAnswer::Discard;
    default:
      return SaveChangesAnswer::Cancel;
  }
}

namespace {

// The folder each kind of file was last taken from or written to, kept between runs:
// the next dialog of the same kind starts there unless its command names a folder.
QString FolderKey(const FileDialog& d) {
  return "folders/" + QString::fromStdString(d.Filter).section('|', 1, 1);
}

QString StartOf(const FileDialog& d, const std::string& projectFolder) {
  if (!d.InitialDir.empty()) return QString::fromStdString(d.InitialDir + "/" + d.FileName);
  // A proposed name with its folder (an export beside its source) starts there.
  if (QFileInfo(QString::fromStdString(d.FileName)).isAbsolute())
    return QString::fromStdString(d.FileName);
  // The files of the open project belong beside it, whatever another project used last.
  if (!projectFolder.empty() && QFileInfo(QString::fromStdString(projectFolder)).isDir())
    return QString::fromStdString(projectFolder + "/" + d.FileName);
  // This user's own choice only: not a machine-wide value that the user scope would
  // otherwise fall back on.
  QSettings settings("Pelora", "pelora");
  settings.setFallbacksEnabled(false);
  const QString last = settings.value(FolderKey(d)).toString();
  if (last.isEmpty() || !QFileInfo(last).isDir()) return QString::fromStdString(d.FileName);
  return last + "/" + QString::fromStdString(d.FileName);
}

void RememberFolder(const FileDialog& d, const QString& file) {
  QSettings("Pelora", "pelora").setValue(FolderKey(d), QFileInfo(file).absolutePath());
}

}  // namespace

std::vector<std::string> QtHost::DoOpenFiles(const FileDialog& d) {
  QString selected = QtFilterEntry(d.Filter, d.FilterIndex);
  QString start = StartOf(d, projectFolder_ ? projectFolder_() : std::string());
  QString title = QString::fromStdString(d.Title.empty() ? "Open" : d.Title);
  std::vector<std::string> files;
  if (d.MultiSelect) {
    for (const QString& f :
         QFileDialog::getOpenFileNames(parent_, title, start, QtFilter(d.Filter), &selected))
      files.push_back(f.toStdString());
  } else {
    QString f = QFileDialog::getOpenFileName(parent_, title, start, QtFilter(d.Filter), &selected);
    if (!f.isEmpty()) files.push_back(f.toStdString());
  }
  if (!files.empty()) RememberFolder(d, QString::fromStdString(files.front()));
  return files;
}

std::optional<std::string> QtHost::DoSaveFile(const FileDialog& d) {
  QString selected = QtFilterEntry(d.Filter, d.FilterIndex);
  QString start = StartOf(d, projectFolder_ ? projectFolder_() : std::string());
  QString title = QString::fromStdString(d.Title.empty() ? "Save as" : d.Title);
  QString f = QFileDialog::getSaveFileName(parent_, title, start, QtFilter(d.Filter), &selected,
                                           QFileDialog::DontConfirmOverwrite);
  if (f.isEmpty()) return std::nullopt;
  RememberFolder(d, f);
  // The default extension is added to a name typed without one.
  if (!d.DefaultExt.empty() && QFileInfo(f).suffix().isEmpty()) {
    QString ext = QString::fromStdString(d.DefaultExt);
    f += ext.startsWith('.') ? ext : "." + ext;
  }
  return f.toStdString();
}

std::optional<std::string> QtHost::DoChooseFolder(const std::string& title,
                                                  const std::string& start) {
  QString f = QFileDialog::getExistingDirectory(parent_, QString::fromStdString(title),
                                                QString::fromStdString(start));
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<MachineDataChoice> QtHost::DoChooseMachineData(const MachineDataChoice& initial) {
  if (!machineData_) return Host::DoChooseMachineData(initial);
  // The window is modal over a busy command: the user needs the normal cursor to answer.
  const bool wasBusy = busy_;
  SetBusy(false);
  std::optional<MachineDataChoice> choice = machineData_(initial);
  SetBusy(wasBusy);
  return choice;
}

std::optional<std::string> QtHost::DoChooseNewDirectory(const std::string& start) {
  if (!newDirectory_) return Host::DoChooseNewDirectory(start);
  return newDirectory_(start);
}

std::optional<ReferenceModesChoice> QtHost::DoChooseReferenceModes(
    const ReferenceModesChoice& initial) {
  if (!referenceModes_) Unanswered("spectroscopy modes of the reference spectra");
  return referenceModes_(initial);
}

PathRepairAnswer QtHost::DoRepairProjectPaths(const PathRepairQuestion& question) {
  if (!pathRepair_) return Host::DoRepairProjectPaths(question);
  return pathRepair_(question);
}

std::optional<SaveChoice> QtHost::DoChooseSaveOrSaveAs(const std::string& text) {
  if (!saveChoice_) Unanswered(text);
  return saveChoice_();
}

std::optional<int> QtHost::DoChooseParticleForPixel(const std::vector<std::string>& lines) {
  if (!particleChoice_) return Host::DoChooseParticleForPixel(lines);
  return particleChoice_(lines);
}

void QtHost::SetBusy(bool busy) {
  // A state, not a count: commands set it on more than once and clear it once.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtHost::SetState(const std::string& text) {
  if (!state_) return;
  // The label has a fixed width; a text longer than it is read in full in the tip.
  state_->setText(QString::fromStdString(text));
  state_->setToolTip(state_->text());
}

void QtHost::SetProgressMax(int max) {
  if (bar_) bar_->setMaximum(max < 0 ? 0 : max);
}

void QtHost::SetProgress(int position) {
  if (bar_) bar_->setValue(position);
}

void QtHost::SetTimeUsed(const std::string& text) {
  if (time_) time_->setText(QString::fromStdString(text));
}

void QtHost::ProcessEvents() {
  QCoreApplication::processEvents();
}

}  // namespace pelora::ui
