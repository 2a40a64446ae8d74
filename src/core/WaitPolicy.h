// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thread runtime's idle workers: by default they spin for a while after each
// parallel region, which burns cores while the main thread reads or writes files and
// slows the other samples that run side by side. Passive waiting costs no wall time here.

namespace pelora {

// Makes the workers sleep when idle unless the user set OMP_WAIT_POLICY. The runtime
// reads its environment when the program is loaded, before main, so the program is
// started once more with the variable set; when that fails, it carries on as it is.
// Call first thing in main, with main's argv.
void PreferPassiveWaiting(char** argv);

}  // namespace pelora
