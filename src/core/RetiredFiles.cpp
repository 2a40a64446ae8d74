#include "core/RetiredFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace pelora {

namespace {

class Closer {
 public:
  ~Closer() { Finish(false); }

  void Set(RetiredRemoval how) {
    std::lock_guard<std::mutex> lock(mutex_);
    how_ = how;
  }

  void Release(std::vector<int> fds) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (how_ == RetiredRemoval::Now) {
      lock.unlock();
      for (int fd : fds) ::close(fd);
      return;
    }
    queue_.insert(queue_.end(), fds.begin(), fds.end());
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    lock.unlock();
    wake_.notify_one();
  }

  void Finish(bool detach) {
    std::deque<int> left;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      left.swap(queue_);
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();  // it ends with the handle it was closing
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = false;
    }
    if (left.empty()) return;
    int ended[2];
    if (detach && ::pipe2(ended, O_CLOEXEC) == 0) {
      // The handles the child keeps, in order: everything else it closes first.
      std::vector<int> keep(left.begin(), left.end());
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
          if (static_cast<unsigned>(fd) > from)
            ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
          from = static_cast<unsigned>(fd) + 1;
        }
        ::close_range(from, ~0U, 0);
        char c;
        for (;;) {
          const ssize_t n = ::read(ended[0], &c, 1);
          if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        for (int fd : left) ::close(fd);
        ::_exit(0);
      }
      ::close(ended[0]);
      if (child > 0) {
        for (int fd : left) ::close(fd);  // not the last handles: nothing is freed here
        return;  // ended[1] stays open until this process ends; init takes the child
      }
      ::close(ended[1]);
    }
    for (int fd : left) ::close(fd);
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      const int fd = queue_.front();
      queue_.pop_front();
      lock.unlock();
      ::close(fd);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> queue_;
  std::thread thread_;
  RetiredRemoval how_ = RetiredRemoval::Now;
  bool stop_ = false;
};

Closer& TheCloser() {
  static Closer c;
  return c;
}

}  // namespace

void SetRetiredRemoval(RetiredRemoval how) {
  TheCloser().Set(how);
}

int HoldReplacedFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void ReleaseReplacedFiles(std::vector<int> handles) {
  if (!handles.empty()) TheCloser().Release(std::move(handles));
}

void FinishRetiredRemovals(bool detach) {
  TheCloser().Finish(detach);
}

}  // namespace pelora
