// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Checks.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/platform/Platform.h"

namespace pelora {

namespace {

[[noreturn]] void Refuse(const std::string& file, const std::string& where,
                         const std::string& value, const std::string& problem) {
  throw RangeError(FileMessage(file, (where.empty() ? "" : where + ": ") + value + " " + problem));
}

}  // namespace

double CheckFinite(double v, const std::string& file, const std::string& where) {
  if (!std::isfinite(v)) Refuse(file, where, FormatGeneral(v, '.'), "is not a finite number");
  return v;
}

double CheckPositive(double v, const std::string& file, const std::string& where) {
  if (!(v > 0) || !std::isfinite(v))
    Refuse(file, where, FormatGeneral(v, '.'), "is not a finite number above 0");
  return v;
}

double CheckNonNegative(double v, const std::string& file, const std::string& where) {
  if (!(v >= 0) || !std::isfinite(v))
    Refuse(file, where, FormatGeneral(v, '.'), "is not a finite number of 0 or above");
  return v;
}

double CheckNonZero(double v, const std::string& file, const std::string& where) {
  if (v == 0 || !std::isfinite(v))
    Refuse(file, where, FormatGeneral(v, '.'), "is not a finite number other than 0");
  return v;
}

float FiniteFloat(double v, const std::string& file, const std::string& where) {
  if (!std::isfinite(v)) Refuse(file, where, FormatGeneral(v, '.'), "is not a finite number");
  if (std::fabs(v) > std::numeric_limits<float>::max())
    Refuse(file, where, FormatGeneral(v, '.'), "is too large for a single-precision number");
  return static_cast<float>(v);
}

long long CheckWithin(long long v, long long lo, long long hi, const std::string& file,
                      const std::string& where) {
  if (v < lo || v > hi)
    Refuse(file, where, std::to_string(v),
           "is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

std::string LineLabel(std::size_t lineIndex) {
  return "line " + std::to_string(lineIndex + 1);
}

void RefuseNonFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status s = fs::status(platform::PathFromUtf8(path), ec);
  if (ec || !fs::exists(s) || fs::is_regular_file(s)) return;
  if (fs::is_directory(s)) throw IoError(FileMessage(path, "is a directory, not a file"));
  throw IoError(FileMessage(path, "is not a regular file"));
}

}  // namespace pelora
