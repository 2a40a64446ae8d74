// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands' --json output: one object a run on standard output, written with
// nlohmann-json, each carrying the schema number that docs/cli-json.md describes.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pelora {

// Keys keep the order they were added in, so the object reads like the plain output.
using Json = nlohmann::ordered_json;

// The version of the keys and their meaning; raised when a key changes meaning or goes.
constexpr int kCliJsonSchema = 1;

// {"schema": 1}: the start of every object printed.
Json JsonResult();

// The object on standard output as one line. NaN and infinities are printed as null;
// bytes that are not UTF-8 (a file name from an old instrument PC) are replaced rather
// than failing the run after its work is done.
void PrintJson(const Json& object);
// Whether this run has printed its object.
bool JsonPrinted();

// A Single as the double with the fewest digits that reads back as the same Single
// (5.6, not 5.59999990463257); NaN and infinities stay so and print as null.
double ShortestDouble(float v);

// v rounded to `decimals` places, as the plain output shows it.
double Rounded(double v, int decimals);

// Where an error's message names its file and line ("'a.csv': line 3: ...",
// "'a.txt' line 3 ..."), those two; otherwise nothing for either.
struct ErrorPlace {
  std::optional<std::string> File;
  std::optional<long> Line;
};
ErrorPlace PlaceOfMessage(const std::string& message);

// {"schema": 1, "error": {"kind", "file", "line", "message"}}; file and line null when
// the message does not name them.
Json ErrorJson(const std::string& kind, const std::string& message);

}  // namespace pelora
