// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project's licence, as --version and the About box state it: GPL-3.0-or-later,
// since the desktop program links a GPL-3 plotting library (LICENSE).
namespace pelora {

inline constexpr const char* kLicenceId = "GPL-3.0-or-later";
inline constexpr const char* kLicenceNotice =
    "Licence GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

}  // namespace pelora
