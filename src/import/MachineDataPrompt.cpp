// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/MachineDataPrompt.h"

#include "core/Errors.h"
#include "core/NumberFormat.h"

namespace pelora {

const std::vector<std::string>& FPAsizeItems() {
  static const std::vector<std::string> items{"16x16 FPA", "32x32 FPA", "64x64 FPA", "128x128 FPA"};
  return items;
}

int FPAsizeItemOf(int fpaSize) {
  switch (fpaSize) {
    case 16:
      return 0;
    case 32:
      return 1;
    case 64:
      return 2;
    case 128:
      return 3;
    default:
      return -1;
  }
}

int FPAsizeOfItem(int item) {
  static const int sizes[] = {16, 32, 64, 128};
  if (item < 0 || item > 3)
    throw RangeError("FPA size item " + std::to_string(item) + " is outside 0 to 3");
  return sizes[item];
}

std::vector<std::string> ModeListItems(const std::string& rawMode) {
  if (rawMode == "A" || rawMode == "T" || rawMode == "%T")
    return {"A: Absorbance. Your data are >0 [A=log(1/T)]", "T: Transmittance. Your data are 0-1",
            "%T: Percent transmittance. Your data are 0-100"};
  if (rawMode == "log(1/R)" || rawMode == "R" || rawMode == "%R")
    return {"log(1/R): Apparent absorbance. Your data are >0", "R: Reflectance. Your data are 0-1",
            "%R: Percent reflectance. Your data are 0-100"};
  return {};
}

int ModeListItemOf(const std::string& mode) {
  if (mode == "A" || mode == "log(1/R)") return 0;
  if (mode == "T" || mode == "R") return 1;
  if (mode == "%T" || mode == "%R") return 2;
  return -1;
}

std::string ModeOfListItem(int item) {
  static const char* modes[] = {"A", "T", "%T"};
  if (item < 0 || item > 2)
    throw RangeError("mode item " + std::to_string(item) + " is outside 0 to 2");
  return modes[item];
}

MachineDataPromptView InitialMachineDataPrompt(char decimalSeparator, const MosaicState& mosaic,
                                               int previousFPAsizeItem, bool rawModeEnabled) {
  MachineDataPromptView v;
  v.RawModeEnabled = rawModeEnabled;
  v.RawModeItems = ModeListItems(mosaic.SpecFPArawMode);
  v.ConvModeItems = v.RawModeItems;
  if (!v.RawModeItems.empty()) {
    // The first item unless the mode names another one.
    int raw = ModeListItemOf(mosaic.SpecFPArawMode);
    int conv = ModeListItemOf(mosaic.SpecFPAConvMode);
    v.RawModeItem = raw < 0 ? 0 : raw;
    v.ConvModeItem = conv < 0 ? 0 : conv;
  }
  v.FPAsizeItem = previousFPAsizeItem;
  switch (mosaic.FPAsize) {
    case 16:
      v.FPAsizeItem = 0;
      break;
    case 32:
      v.FPAsizeItem = 1;
      break;
    case 64:
      v.FPAsizeItem = 2;
      break;
    case 128:
      v.FPAsizeItem = 3;
      break;
    default:
      break;
  }
  v.PixelSizeText = FormatFixed(mosaic.FPAresolution, 3, decimalSeparator);
  return v;
}

void StoreMachineDataAnswer(char decimalSeparator, MosaicState& mosaic, int fpaSizeItem,
                            const std::string& pixelSizeText, int rawModeItem, int convModeItem) {
  double pixelSize = ParseFloatStrict(pixelSizeText, decimalSeparator, "pixel size");
  int size = FPAsizeOfItem(fpaSizeItem);
  if (rawModeItem >= 0) ModeOfListItem(rawModeItem);  // check both before changing anything
  if (convModeItem >= 0) ModeOfListItem(convModeItem);
  mosaic.FPAresolution = static_cast<float>(pixelSize);
  SetFPAsize(mosaic, size);
  if (rawModeItem >= 0) mosaic.SpecFPArawMode = ModeOfListItem(rawModeItem);
  if (convModeItem >= 0) mosaic.SpecFPAConvMode = ModeOfListItem(convModeItem);
}

bool AskMachineData(char decimalSeparator, MosaicState& mosaic, ImportState& import, Host& host,
                    bool rawModeEnabled) {
  // The radio group keeps its last choice, which is the size the workspace holds.
  int previous = FPAsizeItemOf(mosaic.FPAsize);
  MachineDataPromptView view = InitialMachineDataPrompt(
      decimalSeparator, mosaic, previous < 0 ? 3 : previous, rawModeEnabled);
  MachineDataChoice initial;
  initial.FPAsize = FPAsizeOfItem(view.FPAsizeItem);
  initial.FPAresolution = mosaic.FPAresolution;
  // A mode the lists cannot show is offered as the item they select instead.
  auto shown = [](const std::string& mode, int item) {
    return ModeListItemOf(mode) >= 0 || item < 0 ? mode : ModeOfListItem(item);
  };
  initial.RawMode = shown(mosaic.SpecFPArawMode, view.RawModeItem);
  initial.ConvMode = shown(mosaic.SpecFPAConvMode, view.ConvModeItem);
  initial.RawModeEnabled = rawModeEnabled;
  auto choice = host.ChooseMachineData(initial);
  if (!choice) return false;

  int fpaItem = FPAsizeItemOf(choice->FPAsize);
  if (fpaItem < 0)
    throw RangeError("FPA size " + std::to_string(choice->FPAsize) +
                     " is none of 16, 32, 64 and 128");
  // A list only offers its three items: an answer it cannot show is refused, not guessed.
  auto itemFor = [&](const std::string& mode, const char* what) {
    if (view.RawModeItems.empty()) return -1;
    int item = ModeListItemOf(mode);
    if (item < 0)
      throw ConvertError(std::string(what) + " '" + mode + "' is none of the listed modes");
    return item;
  };
  int rawItem = rawModeEnabled || choice->RawModeForced
                    ? itemFor(choice->RawMode, "spectroscopy mode of raw data")
                    : view.RawModeItem;
  int convItem = itemFor(choice->ConvMode, "spectroscopy mode of converted data");
  if (!(choice->FPAresolution >= 0) || choice->FPAresolution > 1e6f)
    throw RangeError("pixel size " + std::to_string(choice->FPAresolution) +
                     " is not a size in micrometres");
  // A value the answer changed is the user's; the others keep where they came from.
  auto& from = import.MachineSources;
  if (choice->FPAresolution != initial.FPAresolution)
    from.FPAresolution = MachineValueSource::Chosen;
  if (choice->FPAsize != initial.FPAsize) from.FPAsize = MachineValueSource::Chosen;
  mosaic.FPAresolution = choice->FPAresolution;
  SetFPAsize(mosaic, choice->FPAsize);
  auto setMode = [](std::string& mode, MachineValueSource& source, const std::string& before,
                    int item) {
    if (item < 0) return;
    mode = ModeOfListItem(item);
    if (mode != before) source = MachineValueSource::Chosen;
  };
  setMode(mosaic.SpecFPArawMode, from.RawMode, initial.RawMode, rawItem);
  setMode(mosaic.SpecFPAConvMode, from.ConvMode, initial.ConvMode, convItem);
  return true;
}

}  // namespace pelora
