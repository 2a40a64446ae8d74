// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The projects opened or saved last, newest first, for the File menu. The real desktop
// keeps them in the user's settings between runs; a test's desktop keeps them in memory.
#include <QString>
#include <QStringList>

namespace pelora::ui {

class RecentProjects {
 public:
  static constexpr int kKept = 8;
  explicit RecentProjects(bool remembered);
  const QStringList& Files() const { return files_; }
  // Moves the file to the front; the oldest beyond kKept falls off.
  void Add(const QString& file);
  void Remove(const QString& file);

 private:
  void Store() const;
  bool remembered_;
  QStringList files_;
};

}  // namespace pelora::ui
