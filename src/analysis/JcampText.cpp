#include "analysis/JcampText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

std::optional<std::size_t> FindLabelLine(const std::vector<std::string>& lines,
                                         const std::string& label, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(label) != std::string::npos) return i;
  return std::nullopt;
}

std::string LabelValue(const std::string& line, std::size_t width) {
  auto eq = line.find('=');
  std::string v = eq == std::string::npos ? std::string() : line.substr(eq + 1, width);
  v = Trim(v);
  for (char& c : v)
    if (c == ',') c = '.';
  return v;
}

std::string RequiredLabelValue(const std::vector<std::string>& lines, const std::string& label,
                               std::size_t width, const std::string& fileName) {
  auto at = FindLabelLine(lines, label);
  if (!at) throw ConvertError(FileMessage(fileName, "no line holds the label \"" + label + "\""));
  return LabelValue(lines[*at], width);
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}

}  // namespace

void AppendOrdinates(const std::string& line, std::vector<double>& out, const std::string& fileName,
                     std::size_t lineNo) {
  // Normalise to one sign before every value: "4000 0.12 -0.05" -> "4000+0.12-0.05".
  std::string t;
  t.reserve(line.size() + 8);
  std::size_t a = 0, b = line.size();
  while (a < b && std::isspace(static_cast<unsigned char>(line[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(line[b - 1]))) --b;
  for (std::size_t i = a; i < b; ++i) {
    char c = line[i];
    if (IsBlank(c)) {
      while (i + 1 < b && IsBlank(line[i + 1])) ++i;
      if (i + 1 < b && IsSign(line[i + 1])) continue;
      t.push_back('+');
    } else {
      t.push_back(c);
    }
  }
  auto isSeparator = [&](std::size_t i) {
    if (!IsSign(t[i])) return false;
    return !(i > 0 && (t[i - 1] == 'e' || t[i - 1] == 'E'));
  };
  std::size_t i = t.empty() || !IsSign(t[0]) ? 0 : 1;  // a signed abscissa is still the abscissa
  while (i < t.size() && !isSeparator(i)) ++i;
  while (i < t.size()) {
    std::size_t j = i + 1;
    while (j < t.size() && !isSeparator(j)) ++j;
    const char* first = t.data() + i + (t[i] == '+' ? 1 : 0);
    const char* last = t.data() + j;
    double v = 0;
    auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || first == last || !std::isfinite(v))
      throw ConvertError(FileMessage(fileName, "line " + std::to_string(lineNo) + ": '" +
                                                   t.substr(i, j - i) + "' is not a number"));
    out.push_back(v);
    i = j;
  }
}

}  // namespace pelora
