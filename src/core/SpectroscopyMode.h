// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of values between spectroscopy modes ("A", "T", "%T", "log(1/R)", "R", "%R").
// Mode comparisons are exact and case-sensitive.
#include <cstddef>
#include <string>

namespace pelora {

// A pair of modes outside the table leaves v unchanged.
float ConvertValue(float v, const std::string& from, const std::string& to);
// The same, with a value not above 0 replaced by 1e-7 before a logarithm.
float ConvertValueGuarded(float v, const std::string& from, const std::string& to);
// ConvertValueGuarded over n values in place, with the rule looked up once.
void ConvertValuesGuarded(float* v, std::size_t n, const std::string& from, const std::string& to);
// True when the pair is a row of the table (or the modes are equal).
bool ConversionKnown(const std::string& from, const std::string& to);

}  // namespace pelora
