// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HelpCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pelora::ui {

QStringList ManualPlaces() {
  const QDir program(QCoreApplication::applicationDirPath());
  QStringList places;
  places << QDir::cleanPath(program.filePath(PELORA_INSTALLED_MANUAL));
  places << QDir::cleanPath(program.filePath("manual/index.html"));
  places << QDir::cleanPath(PELORA_BUILD_MANUAL);
  places.removeDuplicates();
  return places;
}

std::optional<QString> FindManual(const QStringList& places) {
  for (const QString& place : places)
    if (QFileInfo(place).isFile()) return place;
  return std::nullopt;
}

QString ManualMissingText(const QStringList& places) {
  return "The user manual is not installed with this program: none of " + places.join(", ") +
         " exists. Build the target \"manual\" or install the program with its documents; the "
         "manual's Markdown sources are in docs/manual of the source tree.";
}

}  // namespace pelora::ui
