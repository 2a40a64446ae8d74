// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's only calls into the operating system beyond the C++ library. Each
// is a speed-up or a safety that the domain code asks for by what it wants (advice
// on huge pages, write-back started early, two names exchanged in one step), so that
// a second platform needs one more implementation file and nothing else: where a
// system cannot do a thing, the portable file answers "not here" and the caller
// takes its slower or plainer way, as it already does on a file system without it.
//
// A file handle is a small non-negative number, kNoFile for none. Calls that fail
// leave the reason in errno, as the C library does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelora::platform {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// Memory: `bytes` (whole huge pages of `pageBytes`) starting on a huge-page boundary, in
// huge pages where the system grants them (else small ones); nullptr when there is no
// memory. Freed by FreeHugePages.
void* AllocateHugePages(std::size_t bytes, std::size_t pageBytes);
void FreeHugePages(void* data);

// The local time of `t` (false where the system cannot say it).
bool LocalTime(std::time_t t, std::tm& out);

// Processes.
long ProcessId();
bool ProcessAlive(long pid);  // true also where it exists but is not ours to signal
// Starts this program again, with name=value in its environment and the same
// arguments; returns only when that cannot be done.
void RunAgainWith(const char* name, const char* value, char** argv);
bool IsTerminal(std::FILE* stream);
// This machine's name as the system gives it; empty when it gives none.
std::string HostName();
// The running program's own file, found from the system, never from the current folder;
// empty where it cannot be known, with `asked` (what was asked) and `why` for a message.
std::string ThisProgramFile(std::string& asked, std::string& why);
// Ends this process at once, as a kill from outside would.
void KillThisProcess();

// Files.
FileHandle CreateNewFile(const std::string& path);  // fails when the name exists
FileHandle OpenForWriting(const std::string& path,
                          bool truncate);  // truncate creates; else appends
// No symlink followed, and a fifo does not hold the call.
FileHandle OpenForReadingNoFollow(const std::string& path);
bool IsRegularFile(FileHandle file);
// Whole transfers (interrupted calls are retried); the count moved, or -1.
long ReadSome(FileHandle file, void* out, std::size_t bytes);
long WriteSome(FileHandle file, const void* data, std::size_t bytes);
// From any offset without moving the stream's position; several threads may read
// one stream at once. The count read (0 at the end), or -1.
long ReadAt(std::FILE* stream, void* out, std::size_t bytes, std::uint64_t offset);
// Starts writing the file's data out without waiting for it.
void StartWriteBack(FileHandle file);
int Close(FileHandle file);

// Names. The program holds every file name in UTF-8; a std::filesystem::path is made from
// one, and turned back into one, only by these two (identity where names are bytes; on
// Windows through UTF-16, where libstdc++ would read a narrow string in the ANSI code page).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);
// The program's arguments in UTF-8 (on Windows read from the system in UTF-16, the narrow
// argv being in the ANSI code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// A C stream over a file named in UTF-8 (fopen's modes); nullptr with errno on failure.
std::FILE* OpenStream(const std::string& path, const char* mode);
// Removes the file (not a folder) of that name; false with errno on failure.
bool RemoveFile(const std::string& path);

// Folders and names.
// The folder takes new files from this process (its permissions say so; a read-only
// mount too). The portable answer is yes, and the write itself tells otherwise.
bool FolderWritable(const std::string& folder);
// An exclusive lock over the folder, held until the handle is closed; kNoFile where
// the file system has none.
FileHandle LockFolder(const std::string& folder);
bool HardLink(const std::string& from, const std::string& to);
// `from` takes the name `to` in one step, replacing the file there (false on failure).
bool ReplaceName(const std::string& from, const std::string& to);
enum class Exchange { Done, NotSupported, Failed };
// Both names swap their entries in one step.
Exchange ExchangeNames(const std::string& a, const std::string& b);

// Loadable modules: every symbol bound at once, the module kept private to its users.
// nullptr with `why` on failure (for ModuleSymbol, `why` may be empty: the symbol is null).
void* OpenModule(const std::string& path, std::string& why);
void* ModuleSymbol(void* module, const char* name, std::string& why);

// Whether a file may be replaced while this process holds it open (else a replaced file's
// blocks are freed by the replacement itself, and nothing holds it).
bool CanReplaceOpenFiles();

// Handles of files whose last close frees their blocks: a child process takes copies
// and closes them once this process has ended (the caller still closes its own).
void CloseInChildAfterExit(const std::vector<FileHandle>& files);

}  // namespace pelora::platform
