// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BinaryIO.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Checks.h"
#include "core/Errors.h"
#include "core/TempFiles.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE Single and Double expected");
static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

void ByteWriter::Raw(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
}

void ByteWriter::ShortString(const std::string& s, std::size_t n) {
  std::size_t len = std::min(s.size(), n);
  U8(static_cast<std::uint8_t>(len));
  Raw(s.data(), len);
  bytes_.insert(bytes_.end(), n - len, 0);
}

void ByteReader::Need(std::size_t n) const {
  if (n > size_ - pos_)
    throw IoError(FileMessage(name_, "ends at byte " + std::to_string(size_) + " where " +
                                         std::to_string(n) + " more bytes were expected at byte " +
                                         std::to_string(pos_)));
}
void ByteReader::Raw(void* out, std::size_t n) {
  Need(n);
  std::memcpy(out, data_ + pos_, n);
  pos_ += n;
}
std::uint8_t ByteReader::U8() {
  std::uint8_t v;
  Raw(&v, 1);
  return v;
}
std::uint16_t ByteReader::U16() {
  std::uint16_t v;
  Raw(&v, 2);
  return v;
}
std::int16_t ByteReader::I16() {
  std::int16_t v;
  Raw(&v, 2);
  return v;
}
std::uint32_t ByteReader::U32() {
  std::uint32_t v;
  Raw(&v, 4);
  return v;
}
std::int32_t ByteReader::I32() {
  std::int32_t v;
  Raw(&v, 4);
  return v;
}
float ByteReader::F32() {
  float v;
  Raw(&v, 4);
  return v;
}
double ByteReader::F64() {
  double v;
  Raw(&v, 8);
  return v;
}
std::string ByteReader::ShortString(std::size_t n) {
  Need(n + 1);
  std::size_t len = std::min<std::size_t>(data_[pos_], n);
  std::string s(reinterpret_cast<const char*>(data_ + pos_ + 1), len);
  pos_ += n + 1;
  return s;
}
void ByteReader::Floats(float* out, std::size_t count) {
  Raw(out, count * 4);
}
void ByteReader::Seek(std::size_t pos) {
  if (pos > size_)
    throw IoError(FileMessage(
        name_, "position " + std::to_string(pos) + " is past its end at " + std::to_string(size_)));
  pos_ = pos;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(platform::PathFromUtf8(path), ec);
}

std::uintmax_t FileSize(const std::string& path) {
  RefuseNonFile(path);
  std::error_code ec;
  auto n = fs::file_size(platform::PathFromUtf8(path), ec);
  if (ec) throw IoError(FileMessage(path, "cannot be read: " + ec.message()));
  return n;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  // A folder opens as a stream on some systems, and its length is no byte count.
  RefuseNonFile(path);
  std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
  if (!in)
    throw IoError(FileMessage(path, "cannot be opened: " + std::generic_category().message(errno)));
  in.seekg(0, std::ios::end);
  std::streamoff n = in.tellg();
  if (n < 0) throw IoError(FileMessage(path, "its length cannot be read"));
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
  if (n > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), n))
    throw IoError(FileMessage(path, "could not be read"));
  return bytes;
}

void ReadFileRange(const std::string& path, std::uintmax_t offset, void* out, std::size_t count) {
  RefuseNonFile(path);
  std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
  if (!in)
    throw IoError(FileMessage(path, "cannot be opened: " + std::generic_category().message(errno)));
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length < 0) throw IoError(FileMessage(path, "its length cannot be read"));
  auto size = static_cast<std::uintmax_t>(length);
  if (offset + count > size)
    throw IoError(FileMessage(path, std::to_string(size) + " bytes is less than the " +
                                        std::to_string(offset + count) + " bytes needed"));
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(static_cast<char*>(out), static_cast<std::streamsize>(count)))
    throw IoError(FileMessage(path, "could not be read"));
}

void WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
  RemoveStaleTemporaries(path);
  const std::string tmp = TemporaryNameFor(path);
  WriteNewFile(tmp, data, size, path);
  try {
    RenameFile(tmp, path, path);
  } catch (...) {
    platform::RemoveFile(tmp);
    throw;
  }
}

}  // namespace pelora
