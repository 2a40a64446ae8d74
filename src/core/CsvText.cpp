// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvText.h"

namespace pelora {

bool StartsSpreadsheetFormula(const std::string& text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

std::string CsvText(const std::string& text) {
  return StartsSpreadsheetFormula(text) ? "'" + text : text;
}

}  // namespace pelora
