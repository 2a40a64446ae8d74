// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RecentProjects.h"

#include <QFileInfo>
#include <QSettings>

namespace pelora::ui {

namespace {
constexpr const char* kKey = "recent/projects";
}

RecentProjects::RecentProjects(bool remembered) : remembered_(remembered) {
  if (!remembered_) return;
  files_ = QSettings("Pelora", "pelora").value(kKey).toStringList();
  while (files_.size() > kKept) files_.removeLast();
}

void RecentProjects::Add(const QString& file) {
  const QString path = QFileInfo(file).absoluteFilePath();
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > kKept) files_.removeLast();
  Store();
}

void RecentProjects::Remove(const QString& file) {
  files_.removeAll(QFileInfo(file).absoluteFilePath());
  Store();
}

void RecentProjects::Store() const {
  if (remembered_) QSettings("Pelora", "pelora").setValue(kKey, files_);
}

}  // namespace pelora::ui
