// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch logbook (.prn): a report of what a batch did, tab-separated, CR LF,
// Windows-1252. Each line goes to the file at once, so that a run that is ended
// from outside keeps the lines of the entries it finished.
//
//   Logbook of batch processing, start:<TAB>31.12.2026 05:12:33
//   Reference spektrum file: <TAB>/data/refs.txt
//
//   The following correlation was finished at:<TAB>31.12.2026 05:20:01
//   Project:<TAB>/data/s1/sample1.ini
//   Number of tiles:<TAB>2
//   <TAB>/data/s1/s_xy_0001_0001.spe
//   <TAB>/data/s1/s_xy_0002_0001.spe
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include "core/NumberFormat.h"
#include "core/Records.h"

namespace pelora {

// "Logbook " + the date-time in the user's short form, with the characters a file
// name cannot hold replaced; no folder, no extension.
std::string FallbackLogbookName(const std::tm& now, const FormatSettings& format);

class BatchLogbook {
 public:
  using LineListener = std::function<void(const std::string& utf8)>;
  // Creates the file (replacing one of that name) and writes the two head lines;
  // `onLine` hears of every line once it is in the file.
  BatchLogbook(const std::string& path, const std::string& startedAt,
               const std::string& refSpecFile, LineListener onLine = nullptr);
  // The block of one entry: an empty line, the time it finished, the project, the tiles.
  void EntryBlock(const std::string& finishedAt, const BatchProcessingType& entry);
  // An error that ended an entry, below its block.
  void EntryError(const std::string& message);
  void Line(const std::string& utf8);
  void Close();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::ofstream out_;
  LineListener onLine_;
};

}  // namespace pelora
