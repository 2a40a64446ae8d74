// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileNames.h"

#include <cstdio>

#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/Paths.h"

namespace pelora {

namespace {

// The tile numbers are zero-filled four-digit fields; anything but digits there
// means the name does not hold tile numbers.
int FourDigits(const std::string& name, std::size_t pos, const std::string& path,
               const char* which) {
  std::string field = pos < name.size() ? name.substr(pos, 4) : std::string();
  bool digits = !field.empty();
  for (char c : field) digits = digits && c >= '0' && c <= '9';
  if (!digits)
    throw ConvertError(FileMessage(path, std::string("the ") + which + " tile number '" + field +
                                             "' in the file name is not a number"));
  return std::stoi(field);
}

[[noreturn]] void NoNumber(const std::string& path, const char* which) {
  throw ConvertError(FileMessage(path, std::string("the file name holds no ") + which +
                                           " tile number (\"_00\" followed by four digits)"));
}

}  // namespace

TileNumbers ParseTileNumbers(const std::string& path, int maxNtiles) {
  // Only the file name counts: a folder such as "run_001" must not move a tile.
  const std::string name = FileNameOf(path);
  TileNumbers t;
  auto xy = name.find("_xy_");
  if (xy != std::string::npos) {
    std::size_t mPos = xy + 4;
    t.m = FourDigits(name, mPos, path, "first");
    auto under = name.find("_00", mPos);
    if (under == std::string::npos) NoNumber(path, "second");
    t.nUnflipped = FourDigits(name, under + 1, path, "second");
    t.n = t.nUnflipped;
    t.xyNaming = true;
    return t;
  }
  t.xyNaming = false;
  auto first = name.find("_00");
  if (first == std::string::npos) NoNumber(path, "first");
  t.m = FourDigits(name, first + 1, path, "first");
  auto second = name.find("_00", first + 1);
  if (second == std::string::npos) NoNumber(path, "second");
  t.nUnflipped = FourDigits(name, second + 1, path, "second");
  t.n = maxNtiles - t.nUnflipped;
  if (t.n < 0)
    throw RangeError(FileMessage(path, "the second tile number " + std::to_string(t.nUnflipped) +
                                           " is above MaxNtiles " + std::to_string(maxNtiles) +
                                           " of the machine data, so the tile cannot be placed"));
  return t;
}

std::string TileFileName(const std::string& prefix, int m, int n, const std::string& ext) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "_xy_%04d_%04d.", m, n);
  return prefix + buf + ext;
}

}  // namespace pelora
