// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/FigureFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/BinaryIO.h"
#include "core/platform/Platform.h"

namespace pelora::figures {

std::string FigureExtension(FigureFormat format) {
  switch (format) {
    case FigureFormat::Png:
      return "png";
    case FigureFormat::Svg:
      return "svg";
    case FigureFormat::Jpeg:
      return "jpg";
    case FigureFormat::Bmp:
      return "bmp";
    case FigureFormat::Pdf:
      return "pdf";
  }
  return "png";
}

FigureFormat FigureFormatOf(const std::string& path) {
  std::string ext = platform::Utf8FromPath(platform::PathFromUtf8(path).extension());
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".svg") return FigureFormat::Svg;
  if (ext == ".jpg" || ext == ".jpeg") return FigureFormat::Jpeg;
  if (ext == ".bmp") return FigureFormat::Bmp;
  if (ext == ".pdf") return FigureFormat::Pdf;
  return FigureFormat::Png;
}

void WriteFigureFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  WriteFileAtomic(path, bytes);
}

}  // namespace pelora::figures
