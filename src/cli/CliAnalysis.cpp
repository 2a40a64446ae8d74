// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliAnalysis.h"

#include <CLI/CLI.hpp>

#include "core/NumberFormat.h"

namespace pelora {

std::vector<std::string> SplitOptionCells(const std::string& text) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    cells.push_back(
        Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cells;
}

std::vector<bool> ParseCheckList(const std::string& text, std::size_t count,
                                 const std::string& option) {
  if (Trim(text) == "all") return std::vector<bool>(count, true);
  std::vector<bool> checked(count, false);
  for (const std::string& cell : SplitOptionCells(text)) {
    auto index = TryParseInt(cell);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= count)
      throw CLI::ValidationError(option, "'" + cell + "' is not a reference of the library (0 to " +
                                             std::to_string(count == 0 ? 0 : count - 1) + ")");
    checked[static_cast<std::size_t>(*index)] = true;
  }
  return checked;
}

RangeCells ParseRangeCells(const std::string& text, const std::string& option) {
  const auto cells = SplitOptionCells(text);
  if (cells.size() != 4)
    throw CLI::ValidationError(option, "'" + text + "' is not of the form H1,L1,H2,L2");
  return {{{cells[0], cells[1]}, {cells[2], cells[3]}}};
}

WeightsGrid ParseWeightCells(const std::string& text, const std::string& option) {
  const auto cells = SplitOptionCells(text);
  if (cells.size() != 6)
    throw CLI::ValidationError(option,
                               "'" + text + "' is not of the form R1raw,R1d1,R1d2,R2raw,R2d1,R2d2");
  return {{{cells[0], cells[1], cells[2]}, {cells[3], cells[4], cells[5]}}};
}

}  // namespace pelora
