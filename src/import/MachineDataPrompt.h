// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decisions of the machine data window ("Machine data format") as plain data:
// which mode texts its two lists hold, what is selected when it shows, and what
// its OK stores. The window draws this; the converters reach it through
// Host::ChooseMachineData and AskMachineData.
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/Workspace.h"

namespace pelora {

// Items of the FPA size radio group, in order.
const std::vector<std::string>& FPAsizeItems();
// 16, 32, 64, 128 -> 0..3; -1 for any other size.
int FPAsizeItemOf(int fpaSize);
int FPAsizeOfItem(int item);

// The three absorbance texts for "A", "T", "%T", the three reflectance texts for
// "log(1/R)", "R", "%R", and an empty list for anything else.
std::vector<std::string> ModeListItems(const std::string& rawMode);
// "A"/"log(1/R)" -> 0, "T"/"R" -> 1, "%T"/"%R" -> 2, otherwise -1.
int ModeListItemOf(const std::string& mode);
// What OK stores for an item: "A", "T", "%T" (reflectance items map to these too).
std::string ModeOfListItem(int item);

struct MachineDataPromptView {
  int FPAsizeItem = 3;
  std::string PixelSizeText;
  std::vector<std::string> RawModeItems, ConvModeItems;  // both built from the raw mode
  int RawModeItem = -1, ConvModeItem = -1;               // -1: the list is empty
  bool RawModeEnabled = true;
};

// On showing; previousFPAsizeItem is the radio group's selection from its last showing.
MachineDataPromptView InitialMachineDataPrompt(char decimalSeparator, const MosaicState& mosaic,
                                               int previousFPAsizeItem, bool rawModeEnabled);
// On OK: the pixel size is the edit's text in the system's number format (ConvertError
// leaves every member as it was); an item of -1 leaves its mode unchanged.
void StoreMachineDataAnswer(char decimalSeparator, MosaicState& mosaic, int fpaSizeItem,
                            const std::string& pixelSizeText, int rawModeItem, int convModeItem);

// Shows the window through the host with the workspace's values and stores the answer as
// the window's OK would. With rawModeEnabled false the raw mode stays as the file states it.
// Returns false when the host cancelled; the workspace is then unchanged.
bool AskMachineData(char decimalSeparator, MosaicState& mosaic, ImportState& import, Host& host,
                    bool rawModeEnabled);

}  // namespace pelora
