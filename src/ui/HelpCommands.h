// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Help → Manual finds the user manual: the installed one beside the program, then
// the one built in this build tree.
#include <QString>
#include <QStringList>
#include <optional>

namespace pelora::ui {

// The places looked at, in order, as absolute paths of "manual/index.html".
QStringList ManualPlaces();
// The first of ManualPlaces that exists.
std::optional<QString> FindManual(const QStringList& places = ManualPlaces());
// What the user reads when none exists.
QString ManualMissingText(const QStringList& places);

}  // namespace pelora::ui
