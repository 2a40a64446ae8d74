// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values a reference takes from an edit (the parameters grid, the command line's
// --set), checked where they enter so that the library can always be written as a
// file that the loader reads back: a name that splits a line or a column, or a
// threshold that is not a number, would make the saved file unreadable.
#include <string>

namespace pelora {

// Why `name` cannot head a column of the reference spectra file ("" when it can): an
// empty or blank name, a control character (tab, line feed ...), or a text that the
// loader would read as a key line.
std::string RefSpecNameProblem(const std::string& name);
// ConvertError "the <what> '<name>' ..." when RefSpecNameProblem finds one.
void CheckRefSpecName(const std::string& name, const std::string& what);

// A probability threshold is compared with scores from 0 to 1: anything else, not
// finite included, is a RangeError naming `what` and the text.
float CheckedRefSpecThreshold(double value, const std::string& text, const std::string& what);

// The particle category of the file's words, "MP" or "Natural" in any letter case:
// true for plastic. Any other word is a ConvertError that lists the two.
bool ParseRefSpecCategory(const std::string& text, const std::string& what);

}  // namespace pelora
