// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTimeFormat.h"

#include "core/platform/Platform.h"

namespace pelora {

namespace {

std::string Pad(int v, std::size_t width) {
  std::string s = std::to_string(v);
  while (s.size() < width) s.insert(s.begin(), '0');
  return s;
}

bool HasAmPm(const std::string& p) {
  bool quoted = false;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    if (p[k] == '\'') quoted = !quoted;
    if (!quoted && (p.compare(k, 2, "AP") == 0 || p.compare(k, 2, "ap") == 0)) return true;
  }
  return false;
}

}  // namespace

std::string FormatDateTimePattern(const std::tm& t, const std::string& p) {
  const bool twelve = HasAmPm(p);
  std::string out;
  std::size_t k = 0;
  auto run = [&](char c) {
    std::size_t n = 0;
    while (k + n < p.size() && p[k + n] == c) ++n;
    return n;
  };
  while (k < p.size()) {
    const char c = p[k];
    if (c == '\'') {
      std::size_t end = p.find('\'', k + 1);
      if (end == std::string::npos) end = p.size();
      out += p.substr(k + 1, end - k - 1);
      k = end + 1;
      continue;
    }
    if ((c == 'A' && k + 1 < p.size() && p[k + 1] == 'P') ||
        (c == 'a' && k + 1 < p.size() && p[k + 1] == 'p')) {
      const bool pm = t.tm_hour >= 12;
      out += c == 'A' ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
      k += 2;
      continue;
    }
    std::size_t n = run(c);
    switch (c) {
      case 'd':
        out += Pad(t.tm_mday, n >= 2 ? 2 : 1);
        break;
      case 'M':
        out += Pad(t.tm_mon + 1, n >= 2 ? 2 : 1);
        break;
      case 'y':
        out += n >= 4 ? Pad(t.tm_year + 1900, 4) : Pad((t.tm_year + 1900) % 100, 2);
        break;
      case 'h': {
        int h = t.tm_hour;
        if (twelve) h = h % 12 == 0 ? 12 : h % 12;
        out += Pad(h, n >= 2 ? 2 : 1);
        break;
      }
      case 'H':
        out += Pad(t.tm_hour, n >= 2 ? 2 : 1);
        break;
      case 'm':
        out += Pad(t.tm_min, n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(t.tm_sec, n >= 2 ? 2 : 1);
        break;
      default:
        out.append(n, c);
    }
    k += n;
  }
  return out;
}

std::string FormatShortDateTime(const std::tm& t, const FormatSettings& format) {
  return FormatDateTimePattern(t, format.ShortDateFormat) + " " +
         FormatDateTimePattern(t, format.ShortTimeFormat);
}

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  platform::LocalTime(now, t);
  return t;
}

std::string FileNameSafe(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      c = '-';
  return s;
}

}  // namespace pelora
