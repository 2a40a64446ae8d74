// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file forms a figure is written in, and the writing itself: the whole figure is
// drawn into memory first and the file put in place in one step, so a failure never
// leaves half a picture where a good one stood.
#include <cstdint>
#include <string>
#include <vector>

namespace pelora::figures {

enum class FigureFormat { Png, Svg, Jpeg, Bmp, Pdf };

// "png", "svg", "jpg", "bmp", "pdf".
std::string FigureExtension(FigureFormat format);
// The format a file name asks for by its extension (any case; ".jpeg" too); PNG when
// the extension names none of them.
FigureFormat FigureFormatOf(const std::string& path);

// The size of a figure in pixels (an SVG's or PDF's in its own units); 0 lets the
// figure choose from what it shows.
struct FigureSize {
  int Width = 0, Height = 0;
};

// Writes bytes to path under a temporary name and renames it into place; IoError
// naming the file and the reason.
void WriteFigureFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pelora::figures
