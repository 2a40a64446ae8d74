// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name a message on standard error starts with: each program sets its own at start,
// so that a warning from the shared core names the program the user ran.
#include <string>

namespace pelora {

const std::string& ProgramName();  // "pelora" until a program sets its own
void SetProgramName(const std::string& name);

}  // namespace pelora
