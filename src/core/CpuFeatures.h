// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdlib>
#include <cstring>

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

// The same for the AVX-512 subsets the widest kernels are built for (foundation, double
// and quadword, vector length, byte and word); the compiler's test also asks whether the
// operating system saves the 512-bit registers.
inline bool CpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx512 =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
  return avx512;
#else
  return false;
#endif
}

// The instruction sets of the kernels, narrowest first.
enum class InstructionSet { Baseline = 0, Avx2 = 1, Avx512 = 2 };

// The widest set a kernel's Best runs: the widest the processor has, unless the
// environment variable PELORA_KERNELS (baseline, avx2 or avx512) names a narrower one,
// so that one binary can be timed on each. Asked once.
inline InstructionSet BestInstructionSet() {
  static const InstructionSet best = [] {
    InstructionSet cpu = CpuHasAvx512() && CpuHasAvx2() ? InstructionSet::Avx512
                         : CpuHasAvx2()                 ? InstructionSet::Avx2
                                                        : InstructionSet::Baseline;
    const char* cap = std::getenv("PELORA_KERNELS");
    InstructionSet asked = cpu;
    if (cap != nullptr && std::strcmp(cap, "baseline") == 0) asked = InstructionSet::Baseline;
    if (cap != nullptr && std::strcmp(cap, "avx2") == 0) asked = InstructionSet::Avx2;
    return static_cast<int>(asked) < static_cast<int>(cpu) ? asked : cpu;
  }();
  return best;
}

}  // namespace pelora
