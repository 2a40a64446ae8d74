// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The captions carry the version of this build, taken from the one place it is written,
// so that a new version number changes no test.
#include <string>

#include "PeloraVersion.h"

namespace pelora::test {

// "Pelora v. <version>.β": how every main window caption starts.
inline const std::string kCaptionStart = std::string("Pelora v. ") + PELORA_VERSION + ".\xCE\xB2";

}  // namespace pelora::test
