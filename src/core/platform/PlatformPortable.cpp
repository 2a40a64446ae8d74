// SPDX-License-Identifier: GPL-3.0-or-later
// The standard library's share of the platform: what it cannot do is answered "not
// here", and the callers take their plainer way (small pages, a rename that frees the
// old file's blocks itself, a replacement through the journal, no folder lock).
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora::platform {

namespace {

// Handles are places in one table of open streams.
struct Open {
  std::FILE* Stream = nullptr;
  std::string Path;
};
std::mutex tableMutex;
std::vector<Open> table;

FileHandle Keep(std::FILE* stream, const std::string& path) {
  if (stream == nullptr) return kNoFile;
  std::lock_guard<std::mutex> lock(tableMutex);
  for (std::size_t k = 0; k < table.size(); ++k)
    if (table[k].Stream == nullptr) {
      table[k] = {stream, path};
      return static_cast<FileHandle>(k);
    }
  table.push_back({stream, path});
  return static_cast<FileHandle>(table.size() - 1);
}

Open Find(FileHandle file) {
  std::lock_guard<std::mutex> lock(tableMutex);
  if (file < 0 || static_cast<std::size_t>(file) >= table.size()) return {};
  return table[static_cast<std::size_t>(file)];
}

}  // namespace

void* AllocateHugePages(std::size_t bytes, std::size_t pageBytes) {
  return std::aligned_alloc(pageBytes, bytes);
}

void FreeHugePages(void* data) {
  std::free(data);
}

bool LocalTime(std::time_t t, std::tm& out) {
  static std::mutex timeMutex;
  std::lock_guard<std::mutex> lock(timeMutex);
  const std::tm* local = std::localtime(&t);
  if (local == nullptr) return false;
  out = *local;
  return true;
}

long ProcessId() {
  return 0;
}

// Without a way to ask, every owner counts as alive: no run removes another's files.
bool ProcessAlive(long) {
  return true;
}

void RunAgainWith(const char*, const char*, char**) {}

bool FolderWritable(const std::string&) {
  return true;
}

bool IsTerminal(std::FILE*) {
  return false;
}

std::string HostName() {
  return {};
}

std::string ThisProgramFile(std::string& asked, std::string& why) {
  asked = "the program's own file";
  why = "this system does not say where it is";
  return {};
}

void* OpenModule(const std::string&, std::string& why) {
  why = "this system's build loads no modules";
  return nullptr;
}

void* ModuleSymbol(void*, const char*, std::string& why) {
  why = "this system's build loads no modules";
  return nullptr;
}

void KillThisProcess() {
  std::abort();
}

FileHandle CreateNewFile(const std::string& path) {
  return Keep(std::fopen(path.c_str(), "wbx"), path);
}

FileHandle OpenForWriting(const std::string& path, bool truncate) {
  return Keep(std::fopen(path.c_str(), truncate ? "wb" : "ab"), path);
}

FileHandle OpenForReadingNoFollow(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    errno = ELOOP;
    return kNoFile;
  }
  if (fs::is_directory(path, ec)) {
    errno = EISDIR;
    return kNoFile;
  }
  return Keep(std::fopen(path.c_str(), "rb"), path);
}

bool IsRegularFile(FileHandle file) {
  std::error_code ec;
  const Open o = Find(file);
  return o.Stream != nullptr && fs::is_regular_file(o.Path, ec);
}

long ReadSome(FileHandle file, void* out, std::size_t bytes) {
  const Open o = Find(file);
  if (o.Stream == nullptr) return -1;
  const std::size_t n = std::fread(out, 1, bytes, o.Stream);
  return n == 0 && std::ferror(o.Stream) ? -1 : static_cast<long>(n);
}

long WriteSome(FileHandle file, const void* data, std::size_t bytes) {
  const Open o = Find(file);
  if (o.Stream == nullptr) return -1;
  const std::size_t n = std::fwrite(data, 1, bytes, o.Stream);
  return n == 0 && bytes > 0 ? -1 : static_cast<long>(n);
}

long ReadAt(std::FILE* stream, void* out, std::size_t bytes, std::uint64_t offset) {
  static std::mutex positionMutex;
  std::lock_guard<std::mutex> lock(positionMutex);
  const long was = std::ftell(stream);
  if (was < 0 || std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0) return -1;
  const std::size_t n = std::fread(out, 1, bytes, stream);
  const bool failed = n == 0 && std::ferror(stream);
  std::fseek(stream, was, SEEK_SET);
  return failed ? -1 : static_cast<long>(n);
}

void StartWriteBack(FileHandle) {}

int Close(FileHandle file) {
  std::FILE* stream = nullptr;
  {
    std::lock_guard<std::mutex> lock(tableMutex);
    if (file < 0 || static_cast<std::size_t>(file) >= table.size()) return -1;
    stream = table[static_cast<std::size_t>(file)].Stream;
    table[static_cast<std::size_t>(file)] = {};
  }
  return stream != nullptr && std::fclose(stream) == 0 ? 0 : -1;
}

FileHandle LockFolder(const std::string&) {
  return kNoFile;
}

bool HardLink(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  return !ec;
}

bool ReplaceName(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

Exchange ExchangeNames(const std::string&, const std::string&) {
  return Exchange::NotSupported;
}

bool CanReplaceOpenFiles() {
  return true;
}

void CloseInChildAfterExit(const std::vector<FileHandle>&) {}

// The standard library's own UTF-8 names: bytes where names are bytes, converted where
// they are not.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string u = path.u8string();
  return std::string(u.begin(), u.end());
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool RemoveFile(const std::string& path) {
  return std::remove(path.c_str()) == 0;
}

}  // namespace pelora::platform
