// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text cells of the CSV files the program writes. A spreadsheet runs a cell that
// begins with "=", "+", "-", "@", a tab or a carriage return as a formula, and a
// sample or reference name comes from a file that anyone may have written
// ("=HYPERLINK(...)"): such a text is written with a leading apostrophe, which the
// spreadsheet shows as the text itself. Numbers never pass through here, so a
// negative value stays a number.
#include <string>

namespace pelora {

// True for a text that a spreadsheet would take for the start of a formula.
bool StartsSpreadsheetFormula(const std::string& text);
// The text as a CSV text cell: with a leading "'" when it would start a formula.
std::string CsvText(const std::string& text);

}  // namespace pelora
