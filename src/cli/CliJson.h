#pragma once
// Text for the commands' --json output.
#include <string>

namespace pelora {

// `s` as a JSON string: quotes and backslashes escaped, control characters as \u00XX.
std::string JsonString(const std::string& s);

}  // namespace pelora
