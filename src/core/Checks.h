// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checks a number gets where it enters from a file, so that a NaN, an infinity or
// a negative size is stopped at the file that holds it instead of turning up later as
// a wrong result. Each returns the value it checked, to read at the point of entry:
//   ws.FPAresolution = static_cast<float>(CheckPositive(v, path, "FPAresolution"));
// `where` is the key, line or field ("line 7 (FPAsize)", "##DELTAX"); the RangeError
// reads "'file': where: value is not ...".
#include <cstddef>
#include <string>

namespace pelora {

// Finite: not NaN, not infinite.
double CheckFinite(double v, const std::string& file, const std::string& where);
// Finite and above 0: sizes, resolutions, pixel and stage steps.
double CheckPositive(double v, const std::string& file, const std::string& where);
// Finite and 0 or above: a resolution where 0 stands for "not known yet", as the
// converters and the machine data window leave it.
double CheckNonNegative(double v, const std::string& file, const std::string& where);
// Finite and not 0: axis steps, which may run either way, and scale factors.
double CheckNonZero(double v, const std::string& file, const std::string& where);
// Finite and within the range of a Single, returned as one: a value the file stores as
// a Single must not turn into an infinity on the way.
float FiniteFloat(double v, const std::string& file, const std::string& where);
// A whole number within [lo, hi].
long long CheckWithin(long long v, long long lo, long long hi, const std::string& file,
                      const std::string& where);

// "line 7" for the line at index 6.
std::string LineLabel(std::size_t lineIndex);

// An existing path that is not a regular file (a folder, a device) is refused with an
// IoError naming it; a missing path is left to the caller's open, which says so.
void RefuseNonFile(const std::string& path);

}  // namespace pelora
