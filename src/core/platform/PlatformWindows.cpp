// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the wide-character calls, with every name the program holds in UTF-8 and
// turned to UTF-16 only here. A handle is the C runtime's number over the system's
// handle, so that the callers' small numbers and errno keep their meaning.
// Windows 10: renames with POSIX semantics.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which these need.
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <mutex>

#include "core/platform/Platform.h"

namespace pelora::platform {

namespace {

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const wchar_t* w, std::size_t length) {
  if (length == 0) return {};
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(length), s.data(), n, nullptr, nullptr);
  return s;
}

// The system's reason as the C library's, for the callers' messages.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

int Failed() {
  errno = ErrnoOf(::GetLastError());
  return -1;
}

std::string LastErrorText() {
  const DWORD error = ::GetLastError();
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string s = n > 0 ? Narrow(text, n) : "system error " + std::to_string(error);
  if (text != nullptr) ::LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Every file is opened so that another may rename or delete it while it is open, as on
// Linux: a replaced file stays readable through the handles that hold it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileHandle Adopt(HANDLE h, int flags) {
  if (h == INVALID_HANDLE_VALUE) return Failed();
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

HANDLE SystemHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(file));
}

// The OpenMP runtime reads its wait policy once, while the program is being loaded, and
// Windows cannot start the same process again: the passive policy is put in the
// environment before the runtime's own start-up (a user's choice stays).
__attribute__((constructor(101))) void PassiveWaitingBeforeOpenMp() {
  if (std::getenv("OMP_WAIT_POLICY") == nullptr) ::_putenv_s("OMP_WAIT_POLICY", "passive");
}

}  // namespace

namespace {

// Large pages need the "lock pages in memory" right, which an administrator grants an
// account; without it (the usual case) the pages stay small.
bool LargePagesGranted() {
  static const bool granted = [] {
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token) ==
        0)
      return false;
    TOKEN_PRIVILEGES p{};
    p.PrivilegeCount = 1;
    p.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool ok =
        ::LookupPrivilegeValueW(nullptr, L"SeLockMemoryPrivilege", &p.Privileges[0].Luid) != 0 &&
        ::AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr) != 0 &&
        ::GetLastError() == ERROR_SUCCESS;
    ::CloseHandle(token);
    return ok && ::GetLargePageMinimum() > 0;
  }();
  return granted;
}

// Which blocks came from VirtualAlloc, to be given back there.
std::mutex largeMutex;
std::vector<void*> largeBlocks;

}  // namespace

void* AllocateHugePages(std::size_t bytes, std::size_t pageBytes) {
  if (LargePagesGranted() && pageBytes % ::GetLargePageMinimum() == 0) {
    void* p =
        ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE);
    if (p != nullptr) {
      std::lock_guard<std::mutex> lock(largeMutex);
      largeBlocks.push_back(p);
      return p;
    }
  }
  return ::_aligned_malloc(bytes, pageBytes);
}

void FreeHugePages(void* data) {
  if (data == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(largeMutex);
    const auto at = std::find(largeBlocks.begin(), largeBlocks.end(), data);
    if (at != largeBlocks.end()) {
      largeBlocks.erase(at);
      ::VirtualFree(data, 0, MEM_RELEASE);
      return;
    }
  }
  ::_aligned_free(data);
}

bool LocalTime(std::time_t t, std::tm& out) {
  return ::localtime_s(&out, &t) == 0;
}

long ProcessId() {
  return static_cast<long>(::GetCurrentProcessId());
}

bool ProcessAlive(long pid) {
  if (pid == ProcessId()) return true;
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool alive = ::GetExitCodeProcess(h, &code) != 0 && code == STILL_ACTIVE;
  ::CloseHandle(h);
  return alive;
}

// Nothing to start again: the environment was set before the runtime read it.
void RunAgainWith(const char*, const char*, char**) {}

bool FolderWritable(const std::string& folder) {
  // A folder's access rights are not its attributes on Windows: the one sure answer is
  // a file made there and removed again.
  const std::wstring probe = Wide(folder) + L"\\.pelora-write-probe";
  const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

bool IsTerminal(std::FILE* stream) {
  return ::_isatty(::_fileno(stream)) != 0;
}

std::string HostName() {
  wchar_t buf[256] = {};
  DWORD n = 255;
  if (::GetComputerNameExW(ComputerNameDnsHostname, buf, &n) == 0) return {};
  return Narrow(buf, n);
}

std::string ThisProgramFile(std::string& asked, std::string& why) {
  asked = "the program's own file";
  std::wstring buf(512, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) {
      why = LastErrorText();
      return {};
    }
    if (n < buf.size()) return Narrow(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

void* OpenModule(const std::string& path, std::string& why) {
  HMODULE module = ::LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) why = LastErrorText();
  return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* module, const char* name, std::string& why) {
  FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(module), name);
  if (symbol == nullptr) why = LastErrorText();
  return reinterpret_cast<void*>(symbol);
}

void KillThisProcess() {
  ::TerminateProcess(::GetCurrentProcess(), 9);
}

FileHandle CreateNewFile(const std::string& path) {
  return Adopt(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr),
               _O_BINARY);
}

FileHandle OpenForWriting(const std::string& path, bool truncate) {
  // Appending is the system's: every write goes to the end, whoever else writes.
  if (truncate)
    return Adopt(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr),
                 _O_BINARY);
  return Adopt(::CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kShareAll, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
               _O_BINARY | _O_APPEND);
}

FileHandle OpenForReadingNoFollow(const std::string& path) {
  const std::wstring name = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    errno = ELOOP;
    return kNoFile;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return kNoFile;
  }
  return Adopt(::CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
               _O_BINARY | _O_RDONLY);
}

bool IsRegularFile(FileHandle file) {
  HANDLE h = SystemHandle(file);
  BY_HANDLE_FILE_INFORMATION info{};
  return h != INVALID_HANDLE_VALUE && ::GetFileType(h) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(h, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

long ReadSome(FileHandle file, void* out, std::size_t bytes) {
  DWORD n = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
  if (::ReadFile(SystemHandle(file), out, ask, &n, nullptr) == 0) return Failed();
  return static_cast<long>(n);
}

long WriteSome(FileHandle file, const void* data, std::size_t bytes) {
  DWORD n = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
  if (::WriteFile(SystemHandle(file), data, ask, &n, nullptr) == 0) return Failed();
  return static_cast<long>(n);
}

long ReadAt(std::FILE* stream, void* out, std::size_t bytes, std::uint64_t offset) {
  // A positioned read of a handle opened for plain reading moves its position, which the
  // C runtime's stream keeps for itself: the position is put back, one read at a time.
  static std::mutex positionMutex;
  std::lock_guard<std::mutex> lock(positionMutex);
  HANDLE h = SystemHandle(::_fileno(stream));
  LARGE_INTEGER was{};
  if (::SetFilePointerEx(h, LARGE_INTEGER{}, &was, FILE_CURRENT) == 0) return Failed();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes, 1u << 30));
  const bool read = ::ReadFile(h, out, ask, &n, &at) != 0 || ::GetLastError() == ERROR_HANDLE_EOF;
  const int error = read ? 0 : ErrnoOf(::GetLastError());
  ::SetFilePointerEx(h, was, nullptr, FILE_BEGIN);
  if (!read) {
    errno = error;
    return -1;
  }
  return static_cast<long>(n);
}

// Windows has no early start of write-back short of waiting for it: the system's own
// lazy writer starts it.
void StartWriteBack(FileHandle) {}

int Close(FileHandle file) {
  return ::_close(file);
}

// Windows locks files, not folders: the folder's lock is a file in it, locked whole while
// held and removed by its last close. Every holder opens it so that others may read it,
// open it and have it removed; a holder whose file was marked for removal by the one
// before (a file no one else can open any more) lets it go and takes the next one.
FileHandle LockFolder(const std::string& folder) {
  const std::wstring name = Wide(folder) + L"\\.pelora-folder.lock";
  for (int attempt = 0;; ++attempt) {
    HANDLE h = ::CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // Marked for removal and not yet gone: its last holder is closing it.
      if (::GetLastError() == ERROR_ACCESS_DENIED && attempt < 2000) {
        ::Sleep(1);
        continue;
      }
      Failed();
      return kNoFile;
    }
    OVERLAPPED whole{};
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) == 0) {
      Failed();
      ::CloseHandle(h);
      return kNoFile;
    }
    FILE_STANDARD_INFO info{};
    if (::GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) != 0 &&
        info.DeletePending != FALSE) {
      ::CloseHandle(h);
      continue;
    }
    return Adopt(h, _O_BINARY | _O_RDONLY);
  }
}

bool HardLink(const std::string& from, const std::string& to) {
  if (::CreateHardLinkW(Wide(to).c_str(), Wide(from).c_str(), nullptr) != 0) return true;
  Failed();
  return false;
}

namespace {

// The rename of Windows 10 that replaces a file still open elsewhere (as a held replaced
// file is, or a reader's), as a rename does on Linux: MoveFileExW refuses such a file.
bool ReplaceOpenFile(const std::wstring& from, const std::wstring& to) {
  HANDLE h = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::vector<char> buf(sizeof(FILE_RENAME_INFO) + (to.size() + 1) * sizeof(wchar_t), 0);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buf.data());
  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
  std::copy(to.begin(), to.end(), info->FileName);
  // FileRenameInfoEx, which these headers name only for a later Windows than they target.
  const auto renameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
  const bool done =
      ::SetFileInformationByHandle(h, renameInfoEx, info, static_cast<DWORD>(buf.size())) != 0;
  const DWORD error = ::GetLastError();
  ::CloseHandle(h);
  ::SetLastError(error);
  return done;
}

}  // namespace

bool ReplaceName(const std::string& from, const std::string& to) {
  const std::wstring a = Wide(from), b = Wide(to);
  // A folder is never replaced by a file; Windows would only say "access denied".
  const DWORD there = ::GetFileAttributesW(b.c_str());
  if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return false;
  }
  // A virus scanner or an indexer opens a fresh file for a moment without letting it be
  // replaced; the name is tried again for a while before the replacement counts as failed.
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0)
      return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED && ReplaceOpenFile(a, b)) return true;
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
         error != ERROR_LOCK_VIOLATION) ||
        attempt >= 40) {
      errno = ErrnoOf(error);
      return false;
    }
    ::Sleep(50);
  }
}

Exchange ExchangeNames(const std::string&, const std::string&) {
  return Exchange::NotSupported;
}

// Windows before 10 (and wine) refuse to rename over a file that is open, however it was
// opened: a replaced file is not held.
bool CanReplaceOpenFiles() {
  return false;
}

// A replaced file's blocks are freed when its last handle closes, and the handles of this
// process close when it ends: no other process need hold them.
void CloseInChildAfterExit(const std::vector<FileHandle>&) {}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(Wide(std::string(utf8)));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::wstring& w = path.native();
  return Narrow(w.data(), w.size());
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  // The system's own count must be the C runtime's; else its narrow words are all there is.
  if (wide == nullptr || n != argc) {
    if (wide != nullptr) ::LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> words;
  for (int k = 0; k < n; ++k) words.push_back(Narrow(wide[k], std::wcslen(wide[k])));
  ::LocalFree(wide);
  return words;
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  const std::string m(mode);
  return ::_wfopen(Wide(path).c_str(), std::wstring(m.begin(), m.end()).c_str());
}

bool RemoveFile(const std::string& path) {
  return ::_wremove(Wide(path).c_str()) == 0;
}

}  // namespace pelora::platform
