// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every address an HTML page names: the values of its src, href, srcset, action, poster and
// background attributes, its CSS url(...)s and @imports ("@import"). A page that shows
// only itself names none but data: URIs; DataUriBytes gives back what such a URI holds.
#include <cctype>
#include <string>
#include <vector>

namespace pelora::test {

inline std::vector<std::string> HtmlReferences(const std::string& html) {
  std::string low = html;
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto valueAt = [&](std::size_t k) {
    while (k < html.size() && std::isspace(static_cast<unsigned char>(html[k]))) ++k;
    const char quote = k < html.size() && (html[k] == '"' || html[k] == '\'') ? html[k++] : 0;
    std::string v;
    for (; k < html.size(); ++k) {
      const char c = html[k];
      if (quote ? c == quote
                : (std::isspace(static_cast<unsigned char>(c)) || c == '>' || c == ')'))
        break;
      v += c;
    }
    return v;
  };
  std::vector<std::string> refs;
  for (std::size_t k = 0; k < low.size(); ++k) {
    if (low.compare(k, 4, "url(") == 0) refs.push_back(valueAt(k + 4));
    if (low.compare(k, 7, "@import") == 0) refs.push_back("@import");
    if (low[k] != '=') continue;
    std::size_t e = k;
    while (e > 0 && std::isspace(static_cast<unsigned char>(low[e - 1]))) --e;
    std::size_t b = e;
    while (b > 0 && std::isalpha(static_cast<unsigned char>(low[b - 1]))) --b;
    if (b == 0 || !std::isspace(static_cast<unsigned char>(low[b - 1]))) continue;
    const std::string name = low.substr(b, e - b);
    if (name == "src" || name == "href" || name == "srcset" || name == "action" ||
        name == "poster" || name == "background")
      refs.push_back(valueAt(k + 1));
  }
  return refs;
}

// The bytes of a base64 data: URI ("data:image/png;base64,..."), decoded here rather than by
// the page's own writer; empty for anything else.
inline std::string DataUriBytes(const std::string& uri) {
  const std::size_t comma = uri.find(',');
  if (uri.rfind("data:", 0) != 0 || comma == std::string::npos ||
      uri.compare(comma - 7, 7, ";base64") != 0)
    return {};
  static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int n = 0;
  for (std::size_t k = comma + 1; k < uri.size() && uri[k] != '='; ++k) {
    const std::size_t v = abc.find(uri[k]);
    if (v == std::string::npos) return {};
    bits = (bits << 6) | static_cast<unsigned>(v);
    n += 6;
    if (n >= 8) {
      n -= 8;
      out += static_cast<char>((bits >> n) & 0xff);
    }
  }
  return out;
}

}  // namespace pelora::test
