// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full names of the polymers, as data portals and their validators want them
// ("Polyethylene", never "PE"), beside the short names that libraries use for their groups and
// headings.
#include <string>

namespace pelora {

// The full name of a group or heading ("pe", "LDPE", "PET"), case and surrounding blanks
// ignored; empty when the table does not hold it.
std::string PolymerFullName(const std::string& groupOrHeading);

}  // namespace pelora
