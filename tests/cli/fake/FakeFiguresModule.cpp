// SPDX-License-Identifier: GPL-3.0-or-later
// A figures module of this build gone wrong, for the tests of the program that opens it:
// PELORA_FAKE_FIGURES says how ("no-table", "no-version"; otherwise a table of this
// version without functions).
#include <cstdlib>
#include <cstring>

#include "PeloraVersion.h"
#include "figures/FiguresModuleAbi.h"

extern "C" __attribute__((visibility("default"))) const pelora::figures::FiguresModuleTable*
PeloraFiguresModule() {
  static pelora::figures::FiguresModuleTable table = {pelora::figures::kFiguresModuleAbi,
                                                      PELORA_VERSION,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr};
  const char* how = std::getenv("PELORA_FAKE_FIGURES");
  if (how && std::strcmp(how, "no-table") == 0) return nullptr;
  if (how && std::strcmp(how, "no-version") == 0) table.Version = nullptr;
  return &table;
}
