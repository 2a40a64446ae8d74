#include "core/WaitPolicy.h"

#include <cstdlib>

#ifdef __linux__
#include <unistd.h>
#endif

namespace pelora {

void PreferPassiveWaiting(char** argv) {
#ifdef __linux__
  if (std::getenv("OMP_WAIT_POLICY") != nullptr || argv == nullptr) return;
  if (::setenv("OMP_WAIT_POLICY", "passive", 0) != 0) return;
  ::execv("/proc/self/exe", argv);
  // Still here: the program goes on with the runtime as it was loaded.
#else
  (void)argv;
#endif
}

}  // namespace pelora
