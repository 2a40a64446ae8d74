// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/platform/Platform.h"

namespace pelora::platform {

void* AllocateHugePages(std::size_t bytes, std::size_t pageBytes) {
  void* p = std::aligned_alloc(pageBytes, bytes);
  // Advice only: a kernel without transparent huge pages says no, and the pages stay small.
  if (p != nullptr) ::madvise(p, bytes, MADV_HUGEPAGE);
  return p;
}

void FreeHugePages(void* data) {
  std::free(data);
}

bool LocalTime(std::time_t t, std::tm& out) {
  return ::localtime_r(&t, &out) != nullptr;
}

long ProcessId() {
  return static_cast<long>(::getpid());
}

bool ProcessAlive(long pid) {
  return pid == ProcessId() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void RunAgainWith(const char* name, const char* value, char** argv) {
  if (::setenv(name, value, 0) != 0) return;
  ::execv("/proc/self/exe", argv);
}

bool FolderWritable(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) != 0;
}

std::string HostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string ThisProgramFile(std::string& asked, std::string& why) {
  asked = "/proc/self/exe";
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink(asked, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  return program.string();
}

void* OpenModule(const std::string& path, std::string& why) {
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* error = ::dlerror();
    why = error != nullptr ? error : "no reason given";
  }
  return module;
}

void* ModuleSymbol(void* module, const char* name, std::string& why) {
  ::dlerror();
  void* symbol = ::dlsym(module, name);
  if (symbol == nullptr) {
    const char* error = ::dlerror();
    why = error != nullptr ? error : "";
  }
  return symbol;
}

void KillThisProcess() {
  ::kill(::getpid(), SIGKILL);
}

FileHandle CreateNewFile(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

FileHandle OpenForWriting(const std::string& path, bool truncate) {
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (truncate ? O_CREAT | O_TRUNC : O_APPEND),
                0666);
}

FileHandle OpenForReadingNoFollow(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
}

bool IsRegularFile(FileHandle file) {
  struct stat st {};
  return ::fstat(file, &st) == 0 && S_ISREG(st.st_mode);
}

long ReadSome(FileHandle file, void* out, std::size_t bytes) {
  for (;;) {
    const ssize_t n = ::read(file, out, bytes);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long WriteSome(FileHandle file, const void* data, std::size_t bytes) {
  for (;;) {
    const ssize_t n = ::write(file, data, bytes);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long ReadAt(std::FILE* stream, void* out, std::size_t bytes, std::uint64_t offset) {
  for (;;) {
    const ssize_t n = ::pread(::fileno(stream), out, bytes, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

void StartWriteBack(FileHandle file) {
  ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int Close(FileHandle file) {
  return ::close(file);
}

FileHandle LockFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0)
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  return fd;
}

bool HardLink(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

bool ReplaceName(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

Exchange ExchangeNames(const std::string& a, const std::string& b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
    return Exchange::Done;
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return Exchange::NotSupported;
  return Exchange::Failed;
}

bool CanReplaceOpenFiles() {
  return true;
}

void CloseInChildAfterExit(const std::vector<FileHandle>& files) {
  int ended[2];
  if (::pipe2(ended, O_CLOEXEC) != 0) return;
  // The handles the child keeps, in order: everything else it closes first.
  std::vector<int> keep(files.begin(), files.end());
  keep.push_back(ended[0]);
  std::sort(keep.begin(), keep.end());
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls here. A script that reads the program's output
    // (or any pipe the program was given) waits for the end of it, so the child
    // keeps nothing open but the replaced files and its end of the pipe. The pipe
    // reads end of file when every copy of its writing end has closed: when the
    // parent has ended, and with it the parent's handles, so that these are the
    // last ones.
    unsigned from = 0;
    for (int fd : keep) {
      if (static_cast<unsigned>(fd) > from) ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
      from = static_cast<unsigned>(fd) + 1;
    }
    ::close_range(from, ~0U, 0);
    char c;
    for (;;) {
      const ssize_t n = ::read(ended[0], &c, 1);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    for (int fd : files) ::close(fd);
    ::_exit(0);
  }
  ::close(ended[0]);
  // With a child, ended[1] stays open until this process ends; init takes the child.
  if (child < 0) ::close(ended[1]);
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  return path.string();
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
