// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/JcampText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t len = end - start;
    if (len > 0 && text[start + len - 1] == '\r') --len;
    lines.push_back(text.substr(start, len));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::vector<std::string_view> LineViews(const std::vector<std::string>& lines) {
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

std::string LabelValue(std::string_view line, std::size_t width) {
  auto eq = line.find('=');
  std::string v =
      eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1, width));
  v = Trim(v);
  for (char& c : v)
    if (c == ',') c = '.';
  return v;
}

void MissingLabel(const std::string& fileName, std::string_view label) {
  throw ConvertError(
      FileMessage(fileName, "no line holds the label \"" + std::string(label) + "\""));
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

}  // namespace

void AppendOrdinates(std::string_view line, std::vector<double>& out, const std::string& fileName,
                     std::size_t lineNo) {
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  while (end > p && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // The abscissa: everything up to the first blank or sign that does not follow an
  // exponent letter (a signed abscissa keeps its sign).
  const char* q = p;
  if (q < end && IsSign(*q)) ++q;
  while (q < end && !IsBlank(*q) && !(IsSign(*q) && !(q[-1] == 'e' || q[-1] == 'E'))) ++q;
  p = q;
  auto fail = [&](const char* from) {
    const char* to = from + 1;
    while (to < end && !IsBlank(*to) && !IsSign(*to)) ++to;
    throw ConvertError(FileMessage(fileName, "line " + std::to_string(lineNo) + ": '" +
                                                 std::string(from, to) + "' is not a number"));
  };
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p >= end) break;
    const char* start = p;
    if (*p == '+') {
      ++p;
      if (p >= end || IsSign(*p) || IsBlank(*p)) fail(start);
    }
    double v = 0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) fail(start);
    // A value ends at the end of the line, a blank or the sign of the next value.
    if (r.ptr < end && !IsBlank(*r.ptr) && !IsSign(*r.ptr)) fail(start);
    out.push_back(v);
    p = r.ptr;
  }
}

}  // namespace pelora
