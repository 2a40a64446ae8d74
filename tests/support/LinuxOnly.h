// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a few tests need that only Linux offers here (a device that is always full,
// fork, inode numbers): elsewhere such a test is skipped, naming what it lacks, and the
// code that needs the facility is compiled only where it exists.
#include <gtest/gtest.h>

#ifdef _WIN32
#define PELORA_ON_LINUX 0
#define PELORA_NEEDS_LINUX(what) GTEST_SKIP() << "needs " what ", which this system lacks"
#else
#define PELORA_ON_LINUX 1
#define PELORA_NEEDS_LINUX(what) static_cast<void>(0)
#endif
