// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files are Windows-1252 with CR LF line ends. Internally text is UTF-8;
// readers accept CR LF or LF, a UTF-8 byte-order mark and UTF-8 text as well.
#include <cstdint>
#include <string>
#include <vector>

namespace pelora {

std::string Cp1252ToUtf8(const std::string& bytes);
// Characters outside Windows-1252 become '?'.
std::string Utf8ToCp1252(const std::string& utf8);
// The first character of utf8 that Windows-1252 cannot hold (as UTF-8, its code point in
// codePoint); empty when every one fits.
std::string FirstOutsideCp1252(const std::string& utf8, char32_t& codePoint);
// Strips a UTF-8 BOM; UTF-8 text stays as it is, anything else is read as Windows-1252.
std::string DecodeText(const std::string& bytes);
// Splits on LF and drops a CR before it; a last line without LF counts, an empty tail does not.
std::vector<std::string> SplitLines(const std::string& text);
// The decoded lines of a file; IoError naming the file when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

// Collects lines and writes them whole: Windows-1252, CR LF, atomically.
class TextWriter {
 public:
  void Line(const std::string& utf8) {
    text_ += utf8;
    text_ += "\r\n";
  }
  const std::string& Text() const { return text_; }
  std::string Encoded() const { return Utf8ToCp1252(text_); }
  void Save(const std::string& path) const;

 private:
  std::string text_;
};

}  // namespace pelora
