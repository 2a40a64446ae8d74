#include "core/FileCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/Errors.h"
#include "core/FolderBounds.h"
#include "core/Paths.h"
#include "core/RetiredFiles.h"
#include "core/TempFiles.h"

namespace fs = std::filesystem;

namespace pelora {

namespace {

constexpr const char* kJournalHead = "pelora commit";
constexpr const char* kMoveMark = "move ";

// Commits and recoveries of one folder take turns. Where the file system has no
// locks the commit goes on without: the journal alone still covers a kill.
class FolderLock {
 public:
  explicit FolderLock(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) folder = ".";
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::vector<std::string> Lines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The journal's bytes, read only when it is a plain file itself (no symlink, no folder).
std::vector<std::uint8_t> ReadJournal(const std::string& journal, const std::string& record) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 && (errno == ELOOP || errno == EISDIR))
    throw IoError(FileMessage(journal, "is not a plain file, so the interrupted save of '" +
                                           record + "' is not finished from it; nothing was renamed"));
  if (fd < 0)
    throw IoError(FileMessage(journal, std::string("cannot be read: ") + std::strerror(errno)));
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw IoError(FileMessage(journal, "is not a plain file, so the interrupted save of '" +
                                           record + "' is not finished from it; nothing was renamed"));
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw IoError(FileMessage(journal, std::string("cannot be read: ") + std::strerror(err)));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return bytes;
}

struct JournalStep {
  std::string From, To;
  bool Move = false;
};

// A whole path as Commit writes it: absolute, with no "." or ".." and no empty part.
bool PlainAbsolute(const std::string& path) {
  const fs::path p(path);
  if (!p.is_absolute() || p.lexically_normal().string() != path) return false;
  for (const fs::path& part : p)
    if (part == ".." || part == ".") return false;
  return !p.filename().empty();
}

bool SameEntry(const std::string& a, const std::string& b) {
  return FileNameOf(a) == FileNameOf(b) && ResolvedFolderOf(a) == ResolvedFolderOf(b);
}

// The steps of the journal when a commit of record could have written every one of
// them; otherwise an IoError naming the journal and the first line that could not.
std::vector<JournalStep> CheckedSteps(const std::vector<std::string>& lines,
                                      const std::string& journal, const std::string& record,
                                      const std::vector<std::string>& folders) {
  auto refuse = [&](const std::string& line, const std::string& why) {
    return IoError(FileMessage(journal, "names '" + line + "', " + why +
                                            ", so it is not finished; nothing was renamed"));
  };
  std::vector<JournalStep> steps;
  for (std::size_t k = 1; k + 1 < lines.size(); k += 2) {
    JournalStep s;
    s.From = lines[k];
    s.To = lines[k + 1];
    if (s.From.rfind(kMoveMark, 0) == 0) {
      s.Move = true;
      s.From.erase(0, std::strlen(kMoveMark));
    }
    for (const std::string* p : {&s.From, &s.To}) {
      if (!PlainAbsolute(*p)) throw refuse(*p, "which is not a whole plain path");
      if (!LiesInOneOf(*p, folders))
        throw refuse(*p, "which lies outside the folder of '" + record + "'");
      if (SameEntry(*p, journal)) throw refuse(*p, "the journal itself");
    }
    if (FolderOf(s.From) != FolderOf(s.To))
      throw refuse(s.From, "which is not in the folder of its target '" + s.To + "'");
    if (s.Move) {
      if (ExtensionOf(s.From) != ExtensionOf(s.To) || SameEntry(s.To, record) ||
          SameEntry(s.From, record))
        throw refuse(s.From, "a move no commit makes");
    } else if (!IsTemporaryNameOf(FileNameOf(s.From), FileNameOf(s.To))) {
      throw refuse(s.From, "which is not a temporary of '" + s.To + "'");
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace

std::string CommitJournalName(const std::string& record) {
  return record + ".commit";
}

FileCommit::FileCommit(std::string record) : FileCommit(std::move(record), {}) {}

FileCommit::FileCommit(std::string record, std::vector<std::string> alsoIn)
    : record_(std::move(record)), folders_(std::move(alsoIn)) {
  FinishInterruptedCommit(record_, folders_);
  folders_.push_back(FolderOf(record_));
}

void FileCommit::CheckWithin(const std::string& path) const {
  CheckWrittenWithin(path, record_, folders_);
}

FileCommit::~FileCommit() {
  if (handedOver_) return;
  for (const Step& s : steps_)
    if (s.Temporary) std::remove(s.From.c_str());
}

void FileCommit::Write(const std::string& target, const void* data, std::size_t size) {
  CheckWithin(target);
  RemoveStaleTemporaries(target);
  const std::string tmp = TemporaryNameFor(target);
  WriteNewFile(tmp, data, size, target);
  steps_.push_back({tmp, target, true});
}

void FileCommit::Adopt(const std::string& temporary, const std::string& target) {
  CheckWithin(target);
  CheckWithin(temporary);
  steps_.push_back({temporary, target, true});
}

void FileCommit::Move(const std::string& from, const std::string& to) {
  CheckWithin(from);
  CheckWithin(to);
  steps_.push_back({from, to, false});
}

void FileCommit::Commit() {
  if (handedOver_) throw Error(FileMessage(record_, "was committed twice"));
  // The record goes last: until it is in place the old one names the old files.
  std::vector<Step> order;
  for (const Step& s : steps_)
    if (s.To != record_) order.push_back(s);
  for (const Step& s : steps_)
    if (s.To == record_) order.push_back(s);
  for (const Step& s : order) {
    std::error_code ec;
    if (fs::is_directory(s.To, ec))
      throw IoError(FileMessage(s.To, "could not be put in place: it is a folder"));
  }

  FolderLock lock(record_);
  const std::string journal = CommitJournalName(record_);
  if (order.size() > 1) {
    std::string text = std::string(kJournalHead) + "\n";
    // Whole paths: the run that finishes the commit may work from another folder.
    for (const Step& s : order)
      text += (s.Temporary ? "" : kMoveMark) + Absolute(s.From) + "\n" + Absolute(s.To) + "\n";
    WriteFileAtomic(journal, text);
  }
  // From here on the new result is decided: should a rename fail or the run be
  // killed, the journal finishes it, so the temporaries are no longer ours to remove.
  handedOver_ = true;
  std::vector<int> replaced;
  // Released however the renames end: a handle only keeps a replaced file's blocks.
  struct ReleaseAtEnd {
    std::vector<int>& Handles;
    ~ReleaseAtEnd() { ReleaseReplacedFiles(std::move(Handles)); }
  } releaseAtEnd{replaced};
  for (const Step& s : order) {
    if (!s.Temporary && !Exists(s.From)) continue;
    const int old = HoldReplacedFile(s.To);
    if (old >= 0) replaced.push_back(old);
    RenameFile(s.From, s.To, s.To);
  }
  if (order.size() > 1) std::remove(journal.c_str());
}

void FinishInterruptedCommit(const std::string& record, const std::vector<std::string>& alsoIn) {
  const std::string journal = CommitJournalName(record);
  if (!Exists(journal)) return;
  FolderLock lock(record);
  if (!Exists(journal)) return;  // the run that held the lock has finished it
  const std::vector<std::string> lines = Lines(ReadJournal(journal, record));
  if (lines.empty() || lines[0] != kJournalHead || lines.size() % 2 != 1)
    throw IoError(FileMessage(journal, "is not the journal of an interrupted save"));
  std::vector<std::string> folders = alsoIn;
  folders.push_back(FolderOf(record));
  // Every line is judged before the first rename: a journal is obeyed whole or not at all.
  for (const JournalStep& s : CheckedSteps(lines, journal, record, folders)) {
    if (!Exists(s.From)) continue;  // renamed before the run stopped
    try {
      RenameFile(s.From, s.To, s.To);
    } catch (const Error& e) {
      throw IoError(
          FileMessage(record, std::string("an interrupted save cannot be finished: ") + e.what()));
    }
  }
  if (std::remove(journal.c_str()) != 0 && Exists(journal))
    throw IoError(FileMessage(journal, "cannot be removed after finishing the interrupted save"));
}

}  // namespace pelora
