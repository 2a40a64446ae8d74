// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian field-by-field reading and writing, and whole-file helpers.
// Binary records are never copied as padded structs.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pelora {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void I16(std::int16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void I32(std::int32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  // Length byte, then exactly n characters (unused ones zero).
  void ShortString(const std::string& s, std::size_t n);
  void Floats(const float* v, std::size_t count) { Raw(v, count * 4); }
  void Raw(const void* p, std::size_t n);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads from a byte buffer; a read past the end throws IoError naming the file and offset.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size, std::string fileName)
      : data_(data), size_(size), name_(std::move(fileName)) {}
  std::uint8_t U8();
  bool Bool() { return U8() != 0; }
  std::uint16_t U16();
  std::int16_t I16();
  std::uint32_t U32();
  std::int32_t I32();
  float F32();
  double F64();
  std::string ShortString(std::size_t n);
  void Floats(float* out, std::size_t count);
  void Raw(void* out, std::size_t n);
  void Seek(std::size_t pos);
  void Skip(std::size_t n) { Seek(pos_ + n); }
  std::size_t Pos() const { return pos_; }
  std::size_t Size() const { return size_; }
  std::size_t Left() const { return size_ - pos_; }

 private:
  void Need(std::size_t n) const;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::string name_;
};

bool FileExists(const std::string& path);
std::uintmax_t FileSize(const std::string& path);  // IoError when missing
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// Reads count bytes at offset into out; IoError when the file is shorter.
void ReadFileRange(const std::string& path, std::uintmax_t offset, void* out, std::size_t count);
// Writes to a temporary name beside the target, unique to this run, and renames it
// into place, so a failure never leaves a half-written file where a good one stood.
// The error names the file and the system's reason.
void WriteFileAtomic(const std::string& path, const void* data, std::size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline void WriteFileAtomic(const std::string& path, const std::string& text) {
  WriteFileAtomic(path, text.data(), text.size());
}

}  // namespace pelora
