// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WaitPolicy.h"

#include <cstdlib>

#include "core/platform/Platform.h"

namespace pelora {

void PreferPassiveWaiting(char** argv) {
  if (std::getenv("OMP_WAIT_POLICY") != nullptr || argv == nullptr) return;
  platform::RunAgainWith("OMP_WAIT_POLICY", "passive", argv);
  // Still here: the program goes on with the runtime as it was loaded.
}

}  // namespace pelora
