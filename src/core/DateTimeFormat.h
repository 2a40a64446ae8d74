// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date-times in the user's short date and time forms (FormatSettings), for reports
// such as the batch logbook.
#include <ctime>
#include <string>

#include "core/NumberFormat.h"

namespace pelora {

// A pattern of d, dd, M, MM, yy, yyyy, h, hh, H, HH, m, mm, s, ss, AP/ap (h and hh then
// count 1 to 12) and 'quoted text'; any other character stands for itself.
std::string FormatDateTimePattern(const std::tm& t, const std::string& pattern);
// ShortDateFormat, a blank, ShortTimeFormat.
std::string FormatShortDateTime(const std::tm& t, const FormatSettings& format);
// The local time now.
std::tm LocalNow();
// The text with every character that a file name cannot hold (/ \ : * ? " < > |) replaced by "-".
std::string FileNameSafe(const std::string& text);

}  // namespace pelora
