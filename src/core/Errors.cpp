// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Errors.h"

namespace pelora {

std::string FileMessage(const std::string& path, const std::string& what) {
  return "'" + path + "': " + what;
}

}  // namespace pelora
