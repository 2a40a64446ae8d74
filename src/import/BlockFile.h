// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An instrument file opened once and read in large blocks at given offsets.
// Every read is checked against the file's length first, so a file shorter than
// its header claims stops with a message naming it instead of reading past the end.
#include <cstdint>
#include <fstream>
#include <string>

namespace pelora {

class BlockFile {
 public:
  explicit BlockFile(const std::string& path);
  const std::string& Path() const { return path_; }
  std::uintmax_t Size() const { return size_; }
  // Reads exactly count bytes at offset; IoError naming the file when it is shorter.
  void ReadAt(std::uintmax_t offset, void* out, std::size_t count);

 private:
  std::string path_;
  std::ifstream in_;
  std::uintmax_t size_ = 0;
};

}  // namespace pelora
