// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextFile.h"

#include "core/BinaryIO.h"

namespace pelora {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes.
const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size()) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      char32_t u = kHigh[c - 0x80];
      AppendUtf8(out, u ? u : c);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

namespace {

// The code point at utf8[i] and its length in bytes; a stray byte is itself.
char32_t DecodeAt(const std::string& utf8, std::size_t i, int& n) {
  auto c = static_cast<unsigned char>(utf8[i]);
  if (c < 0x80) {
    n = 1;
    return c;
  }
  if ((c >> 5) == 6 && i + 1 < utf8.size()) {
    n = 2;
    return ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
  }
  if ((c >> 4) == 14 && i + 2 < utf8.size()) {
    n = 3;
    return ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
  }
  if ((c >> 3) == 30 && i + 3 < utf8.size()) {
    n = 4;
    return ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) |
           (utf8[i + 3] & 0x3F);
  }
  n = 1;  // a stray byte passes through unchanged
  return c;
}

// The Windows-1252 byte of u (decoded from n bytes), or none.
bool Cp1252Byte(char32_t u, int n, char& out) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    out = static_cast<char>(u);
    return true;
  }
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == u) {
      out = static_cast<char>(0x80 + k);
      return true;
    }
  if (n == 1 && u >= 0x80 && u < 0xA0) {
    out = static_cast<char>(u);
    return true;
  }
  return false;
}

}  // namespace

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    int n = 1;
    const char32_t u = DecodeAt(utf8, i, n);
    i += static_cast<std::size_t>(n);
    char mapped = '?';
    Cp1252Byte(u, n, mapped);
    out += mapped;
  }
  return out;
}

std::string FirstOutsideCp1252(const std::string& utf8, char32_t& codePoint) {
  for (std::size_t i = 0; i < utf8.size();) {
    int n = 1;
    const char32_t u = DecodeAt(utf8, i, n);
    char mapped = 0;
    if (!Cp1252Byte(u, n, mapped)) {
      codePoint = u;
      return utf8.substr(i, static_cast<std::size_t>(n));
    }
    i += static_cast<std::size_t>(n);
  }
  return {};
}

std::string DecodeText(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t len = end - start;
    if (len > 0 && text[start + len - 1] == '\r') --len;
    lines.push_back(text.substr(start, len));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  return SplitLines(DecodeText(std::string(bytes.begin(), bytes.end())));
}

void TextWriter::Save(const std::string& path) const {
  WriteFileAtomic(path, Encoded());
}

}  // namespace pelora
