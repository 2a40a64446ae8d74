// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message of the error a call throws: the tests compare what the user would read.
#include <string>
#include <utility>

#include "core/Errors.h"

namespace pelora::test {

// What f throws as an E (any pelora::Error unless told), or `none` when it throws nothing;
// an error of another type goes on to the test, which then fails with it.
template <typename E = Error, typename F>
std::string ErrorOf(F&& f, const std::string& none = "") {
  try {
    std::forward<F>(f)();
  } catch (const E& e) {
    return e.what();
  }
  return none;
}

}  // namespace pelora::test
