// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelora {

// Whether this processor runs AVX2, asked once: the kernels built for it are chosen at
// run time, so one binary runs on any x86-64.
inline bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
#else
  return false;
#endif
}

}  // namespace pelora
