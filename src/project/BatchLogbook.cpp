// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/BatchLogbook.h"

#include "core/DateTimeFormat.h"
#include "core/Errors.h"
#include "core/TextFile.h"
#include "core/platform/Platform.h"

namespace pelora {

std::string FallbackLogbookName(const std::tm& now, const FormatSettings& format) {
  return "Logbook " + FileNameSafe(FormatShortDateTime(now, format));
}

BatchLogbook::BatchLogbook(const std::string& path, const std::string& startedAt,
                           const std::string& refSpecFile, LineListener onLine)
    : path_(path),
      out_(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc),
      onLine_(std::move(onLine)) {
  if (!out_) throw IoError(FileMessage(path, "logbook cannot be created"));
  Line("Logbook of batch processing, start:\t" + startedAt);
  Line("Reference spektrum file: \t" + refSpecFile);
}

void BatchLogbook::EntryBlock(const std::string& finishedAt, const BatchProcessingType& entry) {
  Line("");
  Line("The following correlation was finished at:\t" + finishedAt);
  Line("Project:\t" + entry.ProjectName);
  Line("Number of tiles:\t" + std::to_string(entry.NoOfTiles));
  for (const auto& tile : entry.TileNames) Line("\t" + tile);
}

void BatchLogbook::EntryError(const std::string& message) {
  Line("Error:\t" + message);
}

void BatchLogbook::Line(const std::string& utf8) {
  out_ << Utf8ToCp1252(utf8) << "\r\n";
  out_.flush();
  if (!out_) throw IoError(FileMessage(path_, "logbook cannot be written"));
  if (onLine_) onLine_(utf8);
}

void BatchLogbook::Close() {
  if (out_.is_open()) out_.close();
}

}  // namespace pelora
