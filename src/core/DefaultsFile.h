// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user defaults file "UserDefault.usd": the 100-byte settings record.
#include <string>

#include "core/state/UserSettings.h"

namespace pelora {

constexpr const char* kDefaultsFileName = "UserDefault.usd";

// "UserDefault.usd" expanded against the current directory now.
std::string FormDefaultsFileName();
// "UserDefault.usd" in the user's configuration folder: $XDG_CONFIG_HOME/pelora/, or
// ~/.config/pelora/ when that is unset or not absolute (the folder is made on writing).
std::string ConfigDefaultsFileName();
// The desktop program's file: the current directory's when that folder can be written
// (an installed program started from a menu often runs in one that cannot), else the
// configuration folder's.
std::string DesktopDefaultsFileName();
// At start: reads the record from user.DefaultsFileName (formed now when empty); a
// missing, short or unreadable file is replaced by the defaults, without a message
// (a warning on stderr when the replacement cannot be written).
// The report settings come from their file beside it; a missing one gives the
// defaults, a broken one the defaults and a warning on stderr (the file is kept).
void ReadDefaultsAtStart(UserSettings& user);
// "Default": forms the desktop's name, sets every setting to its default and writes the record.
void SetDefaults(UserSettings& user);
// Writes the record to the name formed last, when the file does not hold it already:
// many runs side by side share the file, and most of them change nothing. IoError
// naming the file and the reason.
void WriteDefaultsFile(const UserSettings& user);
// The report settings to their file beside the defaults file; errors as above.
void WriteReportSettings(const UserSettings& user);
// The same for work that does not need the file (a project load, the bound update):
// a file that cannot be written gives a warning on stderr, and the settings hold
// for this run only. Returns false then.
bool KeepDefaultsFile(const UserSettings& user);

}  // namespace pelora
