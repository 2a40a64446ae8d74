// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Instrument files written in the test from their layout, and copies of the real
// sample files (which are read-only and must not get tiles written beside them).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Paths.h"
#include "core/Workspace.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace pelora::test {

inline std::string RealData(const std::string& rel) {
  return std::string(PELORA_REAL_DATA) + "/" + rel;
}

// Copies a real file into dir, writable.
inline std::string CopyReal(const TempDir& dir, const std::string& rel) {
  std::string to = dir / std::filesystem::path(rel).filename().string();
  std::filesystem::copy_file(RealData(rel), to, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  return to;
}

template <typename T>
void Put(std::string& bytes, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  bytes.append(b, sizeof(T));
}

// A .dmd tile: value(k, i, j) of band k at pixel [i, j]; within a band j outer, i inner.
inline std::string DmdBytes(int bands, int countI, int countJ,
                            const std::function<float(int, int, int)>& value) {
  std::string b(1020, '\0');
  auto put16 = [&](std::size_t at, std::int16_t v) { std::memcpy(&b[at], &v, 2); };
  put16(9, static_cast<std::int16_t>(bands));
  put16(24, static_cast<std::int16_t>(countI));
  put16(26, static_cast<std::int16_t>(countJ));
  for (int k = 0; k < bands; ++k)
    for (int j = 0; j < countJ; ++j)
      for (int i = 0; i < countI; ++i) Put(b, value(k, i, j));
  return b;
}

inline std::string AgilentHdr(double first, double second) {
  return "ENVI\r\ndescription = {\r\n  IR Image }\r\nwavelength = {\r\n " + std::to_string(first) +
         ",\r\n " + std::to_string(second) + ",\r\n}\r\n";
}

// An .fsm image: value(x, y, s) for spectral point s in file order.
inline std::string FsmBytes(int nx, int ny, int nz, double xStep, double d, double z,
                            const std::string& unit,
                            const std::function<float(int, int, int)>& value) {
  std::string b = "PEPE" + std::string(40, '\0');
  auto text = [&](const std::string& s) {
    Put(b, static_cast<std::int16_t>(s.size()));
    b += s;
  };
  Put(b, static_cast<std::int16_t>(5100));
  Put(b, static_cast<std::int32_t>(0));
  text("Image");
  double doubles[10] = {xStep, xStep, d, z - d * (nz - 1), z, 0, 0, 0, 0, 0};
  for (double v : doubles) Put(b, v);
  Put(b, static_cast<std::int32_t>(nx));
  Put(b, static_cast<std::int32_t>(ny));
  Put(b, static_cast<std::int32_t>(nz));
  text("Y - micrometers");
  text("X - micrometers");
  text("cm-1");
  text(unit);
  Put(b, static_cast<std::int16_t>(5104));
  Put(b, static_cast<std::int32_t>(3));
  b += "abc";
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      Put(b, static_cast<std::int16_t>(5105));
      Put(b, static_cast<std::int32_t>(4 * nz));
      for (int s = 0; s < nz; ++s) Put(b, value(x, y, s));
    }
  return b;
}

inline MachineDataChoice Choice(int fpa, float res, const std::string& raw,
                                const std::string& conv) {
  MachineDataChoice c;
  c.FPAsize = fpa;
  c.FPAresolution = res;
  c.RawMode = raw;
  c.ConvMode = conv;
  return c;
}

// A workspace whose defaults file lies in the test's folder.
inline void PrepareWorkspace(Workspace& ws, const TempDir& dir) {
  ws.User.DefaultsFileName = dir / "UserDefault.usd";
}

inline std::vector<float> ReadFloatFile(const std::string& path) {
  std::string bytes = ReadBytes(path);
  std::vector<float> v(bytes.size() / 4);
  std::memcpy(v.data(), bytes.data(), v.size() * 4);
  return v;
}

inline bool AnyFileWithExtension(const TempDir& dir, const std::string& ext) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
    if (e.path().extension() == ext) return true;
  return false;
}

}  // namespace pelora::test
