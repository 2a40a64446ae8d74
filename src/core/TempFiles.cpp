// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TempFiles.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>

#include "core/Errors.h"
#include "core/TestHooks.h"
#include "core/platform/Platform.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

constexpr const char* kSuffix = ".part";

std::string Reason(int err) {
  return std::strerror(err);
}

// Letters, digits and '-' only, so that the name stays one plain path element.
std::string ThisHost() {
  static const std::string host = [] {
    const std::string name = platform::HostName();
    if (name.empty()) return std::string("host");
    std::string h;
    for (char c : name) h += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '-';
    return h;
  }();
  return host;
}

// The run's own part of every name: random once per process, then a counter.
std::string NextToken() {
  static const unsigned seed = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08x-%u", seed, counter++);
  return buf;
}

// What a temporary name says of the run that made it.
struct TempOwner {
  long Pid = 0;
  std::string Host;
};

// name = stem + "." + pid + "." + token + "." + host + ".part"; nullopt for any other name.
std::optional<TempOwner> ParseTemporary(const std::string& name, const std::string& stem) {
  const std::size_t suffix = std::strlen(kSuffix);
  if (name.size() <= stem.size() + 1 + suffix || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '.' || name.compare(name.size() - suffix, suffix, kSuffix) != 0)
    return std::nullopt;
  const std::string rest = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - suffix);
  const std::size_t dot1 = rest.find('.');
  const std::size_t dot2 = dot1 == std::string::npos ? dot1 : rest.find('.', dot1 + 1);
  if (dot2 == std::string::npos || dot1 == 0 || dot2 + 1 >= rest.size()) return std::nullopt;
  TempOwner owner;
  for (std::size_t k = 0; k < dot1; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(rest[k])) || k > 9) return std::nullopt;
    owner.Pid = owner.Pid * 10 + (rest[k] - '0');
  }
  owner.Host = rest.substr(dot2 + 1);
  return owner;
}

bool Alive(long pid) {
  return platform::ProcessAlive(pid);
}

void WriteAll(int fd, const void* data, std::size_t size, const std::string& shown) {
  const auto* p = static_cast<const char*>(data);
  const bool die = WantsKillMidWriteForTest();
  std::size_t left = die ? size / 2 : size;
  while (left > 0) {
    const long n = platform::WriteSome(fd, p, left);
    if (n < 0) {
      const int err = errno;
      platform::Close(fd);
      throw IoError(FileMessage(shown, "could not be written: " + Reason(err)));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (die) KillForTest();
  // Putting a file in place over an older one makes the file system write it out
  // first (so that a crash cannot leave it empty), and the commit would wait for that
  // at each rename. Started now, the writing runs while the rest of the result is made.
  platform::StartWriteBack(fd);
  if (platform::Close(fd) != 0)
    throw IoError(FileMessage(shown, "could not be written: " + Reason(errno)));
}

}  // namespace

std::string TemporaryNameFor(const std::string& target) {
  return target + "." + std::to_string(platform::ProcessId()) + "." + NextToken() + "." +
         ThisHost() + kSuffix;
}

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
  const auto owner = ParseTemporary(name, target);
  if (!owner || owner->Host.empty()) return false;
  for (char c : owner->Host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

void RemoveStaleTemporaries(const std::string& target) {
  // Per folder: the temporaries of dead runs seen at the first look.
  static std::mutex mutex;
  static std::map<fs::path, std::set<std::string>> staleByFolder;
  const fs::path path = platform::PathFromUtf8(target);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string stem = platform::Utf8FromPath(path.filename());
  std::lock_guard<std::mutex> lock(mutex);
  auto [it, fresh] = staleByFolder.try_emplace(folder);
  std::error_code ec;
  if (fresh) {
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
      const std::string name = platform::Utf8FromPath(d->path().filename());
      if (name.size() <= std::strlen(kSuffix) ||
          name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) != 0)
        continue;
      it->second.insert(name);
    }
  }
  for (auto n = it->second.begin(); n != it->second.end();) {
    const auto owner = ParseTemporary(*n, stem);
    if (owner && owner->Host == ThisHost() && !Alive(owner->Pid)) {
      // A folder too: a report is built whole under a temporary name before it is put
      // in place (a symlink goes as a link, whatever it leads to).
      if (fs::is_directory(fs::symlink_status(folder / platform::PathFromUtf8(*n), ec)))
        fs::remove_all(folder / platform::PathFromUtf8(*n), ec);
      else
        fs::remove(folder / platform::PathFromUtf8(*n), ec);
      n = it->second.erase(n);
    } else {
      ++n;
    }
  }
}

void WriteNewFile(const std::string& path, const void* data, std::size_t size,
                  const std::string& shown) {
  const int fd = platform::CreateNewFile(path);
  if (fd < 0) throw IoError(FileMessage(shown, "cannot be written: " + Reason(errno)));
  try {
    WriteAll(fd, data, size, shown);
  } catch (...) {
    platform::RemoveFile(path);
    throw;
  }
}

void AppendToFile(const std::string& path, const void* data, std::size_t size, bool create,
                  const std::string& shown) {
  const int fd = platform::OpenForWriting(path, create);
  if (fd < 0)
    throw IoError(FileMessage(
        shown, std::string(create ? "cannot be created: " : "cannot be opened for appending: ") +
                   Reason(errno)));
  WriteAll(fd, data, size, shown);
}

void RenameFile(const std::string& from, const std::string& to, const std::string& shown) {
  KillBeforeRenameForTest();
  if (!platform::ReplaceName(from, to))
    throw IoError(FileMessage(shown, "could not be put in place: " + Reason(errno)));
}

}  // namespace pelora
