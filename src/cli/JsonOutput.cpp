// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonOutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pelora {

Json JsonResult() {
  Json j = Json::object();
  j["schema"] = kCliJsonSchema;
  return j;
}

namespace {
bool printed = false;
}  // namespace

bool JsonPrinted() {
  return printed;
}

void PrintJson(const Json& object) {
  printed = true;
  const std::string text = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

double ShortestDouble(float v) {
  if (!std::isfinite(v)) return v;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

double Rounded(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return std::strtod(buf, nullptr);
}

ErrorPlace PlaceOfMessage(const std::string& message) {
  ErrorPlace place;
  if (message.size() < 3 || message[0] != '\'') return place;
  // The file name ends at the first quote followed by ": " or " line "; a message that
  // merely starts with a quoted word names no file.
  std::size_t end = std::string::npos, rest = 0;
  for (std::size_t q = message.find('\'', 1); q != std::string::npos;
       q = message.find('\'', q + 1)) {
    if (message.compare(q, 3, "': ") == 0) {
      end = q;
      rest = q + 3;
      break;
    }
    if (message.compare(q, 7, "' line ") == 0) {
      end = q;
      rest = q + 2;
      break;
    }
  }
  if (end == std::string::npos || end == 1) return place;
  place.File = message.substr(1, end - 1);
  if (message.compare(rest, 5, "line ") == 0) {
    long n = 0;
    const char* first = message.data() + rest + 5;
    const auto r = std::from_chars(first, message.data() + message.size(), n);
    if (r.ec == std::errc() && r.ptr != first && n > 0) place.Line = n;
  }
  return place;
}

Json ErrorJson(const std::string& kind, const std::string& message) {
  const ErrorPlace place = PlaceOfMessage(message);
  Json e = Json::object();
  e["kind"] = kind;
  e["file"] = place.File ? Json(*place.File) : Json(nullptr);
  e["line"] = place.Line ? Json(*place.Line) : Json(nullptr);
  e["message"] = message;
  Json j = JsonResult();
  j["error"] = e;
  return j;
}

}  // namespace pelora
