// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProgramName.h"

namespace pelora {

namespace {
std::string& Name() {
  static std::string name = "pelora";
  return name;
}
}  // namespace

const std::string& ProgramName() {
  return Name();
}

void SetProgramName(const std::string& name) {
  Name() = name;
}

}  // namespace pelora
