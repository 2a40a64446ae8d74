// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/TileReadAhead.h"

#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "core/platform/Platform.h"
#include "tiles/TileFiles.h"

namespace pelora {

namespace {

struct FileStamp {
  std::uintmax_t Size = 0;
  std::filesystem::file_time_type Time{};
  bool Valid = false;
  bool operator==(const FileStamp& o) const {
    return Valid && o.Valid && Size == o.Size && Time == o.Time;
  }
};

FileStamp StampOf(const std::string& path) {
  std::error_code e1, e2;
  FileStamp s;
  s.Size = std::filesystem::file_size(platform::PathFromUtf8(path), e1);
  s.Time = std::filesystem::last_write_time(platform::PathFromUtf8(path), e2);
  s.Valid = !e1 && !e2;
  return s;
}

class ReadAhead {
 public:
  ~ReadAhead() { Drop(); }

  void Start(const std::string& path, int edge) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path == path_ && edge == edge_) return;  // already on its way; Take checks the file
    JoinLocked();
    path_ = path;
    edge_ = edge;
    done_ = false;
    thread_ = std::thread([this] {
      // Only this thread touches the cube and the result until it is joined.
      stamp_ = StampOf(path_);
      try {
        ReadTileCube(path_, edge_, cube_);
        done_ = true;
      } catch (...) {
        done_ = false;
      }
    });
  }

  bool Take(const std::string& path, int edge, SpectralCube& cube) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty()) return false;
    JoinLocked();
    const bool usable = done_ && path == path_ && edge == edge_ && StampOf(path) == stamp_;
    if (usable) std::swap(cube, cube_);  // the caller's old cube is the next one's buffer
    path_.clear();
    done_ = false;
    return usable;
  }

  void Drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    JoinLocked();
    path_.clear();
    done_ = false;
  }

 private:
  void JoinLocked() {
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::thread thread_;
  std::string path_;
  int edge_ = 0;
  bool done_ = false;
  FileStamp stamp_;
  SpectralCube cube_;
};

ReadAhead& TheReadAhead() {
  static ReadAhead r;
  return r;
}

}  // namespace

void ReadTileAhead(const std::string& speFile, int edge) {
  TheReadAhead().Start(speFile, edge);
}

bool TakeTileReadAhead(const std::string& speFile, int edge, SpectralCube& cube) {
  return TheReadAhead().Take(speFile, edge, cube);
}

void DropTileReadAhead() {
  TheReadAhead().Drop();
}

}  // namespace pelora
