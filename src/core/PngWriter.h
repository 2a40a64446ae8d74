#pragma once
// A minimal PNG encoder (8-bit RGB, stored deflate blocks) so that the
// command line can write map images without a window toolkit.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Palette.h"

namespace pelora {

struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // row-major from the top, 3 bytes a pixel
  RgbImage() = default;
  RgbImage(int w, int h, Rgb fill = {0, 0, 0});
  void Set(int x, int y, Rgb c);
  Rgb Get(int x, int y) const;
  void FillRect(int x0, int y0, int x1, int y1, Rgb c);  // half-open
};

std::vector<std::uint8_t> EncodePng(const RgbImage& image);
void WritePng(const std::string& path, const RgbImage& image);

}  // namespace pelora
