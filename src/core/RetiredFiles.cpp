// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RetiredFiles.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/platform/Platform.h"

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
      for (int fd : fds) platform::Close(fd);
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
    // Handed over, these are no longer the last handles: closing them frees nothing here.
    if (detach) platform::CloseInChildAfterExit(std::vector<int>(left.begin(), left.end()));
    for (int fd : left) platform::Close(fd);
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
      platform::Close(fd);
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
  if (!platform::CanReplaceOpenFiles()) return -1;
  const int fd = platform::OpenForReadingNoFollow(path);
  if (fd < 0) return -1;
  if (!platform::IsRegularFile(fd)) {
    platform::Close(fd);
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
