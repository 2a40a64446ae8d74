#include "core/PngWriter.h"

#include <array>

#include "core/BinaryIO.h"
#include "core/Errors.h"

namespace pelora {

RgbImage::RgbImage(int w, int h, Rgb fill) : Width(w), Height(h) {
  if (w <= 0 || h <= 0) throw RangeError("image size " + std::to_string(w) + " x " + std::to_string(h));
  Pixels.resize(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t p = 0; p < Pixels.size(); p += 3) {
    Pixels[p] = fill[0];
    Pixels[p + 1] = fill[1];
    Pixels[p + 2] = fill[2];
  }
}

void RgbImage::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  auto p = (static_cast<std::size_t>(y) * Width + x) * 3;
  Pixels[p] = c[0];
  Pixels[p + 1] = c[1];
  Pixels[p + 2] = c[2];
}

Rgb RgbImage::Get(int x, int y) const {
  auto p = (static_cast<std::size_t>(y) * Width + x) * 3;
  return {Pixels.at(p), Pixels.at(p + 1), Pixels.at(p + 2)};
}

void RgbImage::FillRect(int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Set(x, y, c);
}

namespace {

std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Be32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(image.Height) * (image.Width * 3 + 1));
  for (int y = 0; y < image.Height; ++y) {
    raw.push_back(0);  // no filter
    auto row = image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width * 3;
    raw.insert(raw.end(), row, row + image.Width * 3);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t pos = 0;
  do {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  Be32(z, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(image.Width));
  Be32(ihdr, static_cast<std::uint32_t>(image.Height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

void WritePng(const std::string& path, const RgbImage& image) { WriteFileAtomic(path, EncodePng(image)); }

}  // namespace pelora
