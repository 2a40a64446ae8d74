// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own window-toolkit layer: everything a command needs from the
// user in the middle of its work, and the long-operation conventions.
// QtHost shows real windows, CliHost answers from the command line, TestHost is scripted.
#include <optional>
#include <string>
#include <vector>

namespace pelora {

struct FileDialog {
  std::string Title;
  // "Name (*.ext)|*.ext|Any file (*.*)|*.*": pairs of caption and pattern.
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;  // suggested name
  bool MultiSelect = false;
};

// The machine data window's choice: FPA size, pixel size and the spectroscopy modes.
struct MachineDataChoice {
  int FPAsize = 128;
  float FPAresolution = 5.5f;
  std::string RawMode = "A";
  std::string ConvMode = "A";
  // Off when the files state their own raw mode (the window's raw-mode list is then disabled).
  bool RawModeEnabled = true;
  // The answer's raw mode is taken even though the files state another one.
  bool RawModeForced = false;
};

// The reference modes window's choice: the mode of the file's spectra and the mode to convert to.
struct ReferenceModesChoice {
  std::string RawMode = "A";
  std::string ConvMode = "A";
};

// A project load found moved files: what the relocation window shows and asks for.
struct PathRepairQuestion {
  bool TilesMissing = false;
  bool LibraryMissing = false;
  std::vector<std::string> TileLines;     // the three lines about the tile files
  std::vector<std::string> LibraryLines;  // the two lines about the library file
  std::string OldTileFolder;              // folder of the last missing tile
  std::string MissingTileFile;            // the last missing tile, as the project names it
  std::string OldLibraryFile;
  std::string ProjectFile;  // the project whose fields name them
};

// The relocation window's answer; an item not chosen stays as it is.
struct PathRepairAnswer {
  std::optional<std::string> TileFolder;
  std::optional<std::string> LibraryFile;
};

// The save-or-save-as window's answer (nullopt: cancelled).
enum class SaveChoice { Update, SaveAsNew };

// The answer to "Save changes to '…'?" before unsaved work would be left.
enum class SaveChangesAnswer { Save, Discard, Cancel };

class Host {
 public:
  virtual ~Host() = default;

  // The questions. Each waits for the user; the time it takes is not the running
  // operation's (see PauseClockInDialogs).
  void Message(const std::string& text);
  // OK -> true, Cancel -> false.
  bool Confirm(const std::string& text);
  // Empty when cancelled.
  std::vector<std::string> OpenFiles(const FileDialog& dialog);
  std::optional<std::string> SaveFile(const FileDialog& dialog);
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& start);

  // Modal dialogs that commands open themselves; nullopt when cancelled.
  std::optional<MachineDataChoice> ChooseMachineData(const MachineDataChoice& initial);
  std::optional<ReferenceModesChoice> ChooseReferenceModes(const ReferenceModesChoice& initial);
  // The relocation window. By default the new tile folder is asked with ChooseFolder and
  // the library with OpenFiles, each only when it is missing.
  PathRepairAnswer RepairProjectPaths(const PathRepairQuestion& question);
  std::optional<SaveChoice> ChooseSaveOrSaveAs(const std::string& text);
  // Save, Discard or Cancel for work that is not saved yet.
  SaveChangesAnswer AskSaveChanges(const std::string& text);
  // The new-directory window: a folder (starting at `start`) and the name of a new
  // directory under it; the answer is the new directory's full path. By default the
  // folder is asked with ChooseFolder and the directory is "Converted" under it.
  std::optional<std::string> ChooseNewDirectory(const std::string& start);
  // "Choose particle to add pixel to": the index of the chosen line (the first is preselected).
  std::optional<int> ChooseParticleForPixel(const std::vector<std::string>& lines);

  // While a long operation runs, the time the user spends answering is not the
  // operation's: every question moves *start (a steady-clock start in seconds, the
  // workspace's ProcessStartTime) forward by the time it took. Returns the clock paused
  // before, which the caller puts back when it ends (nullptr: none).
  double* PauseClockInDialogs(double* start) {
    double* before = pausedClock_;
    pausedClock_ = start;
    return before;
  }

  // Long operations.
  virtual void SetBusy(bool busy) = 0;
  virtual void SetState(const std::string& text) = 0;
  virtual void SetProgressMax(int max) = 0;
  virtual void SetProgress(int position) = 0;
  virtual void SetTimeUsed(const std::string& text) = 0;
  // Lets the desktop repaint and see "Abort process"; called once per tile or reference.
  virtual void ProcessEvents() = 0;

 protected:
  // What each front end shows for the questions above.
  virtual void DoMessage(const std::string& text) = 0;
  virtual bool DoConfirm(const std::string& text) = 0;
  virtual std::vector<std::string> DoOpenFiles(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> DoSaveFile(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> DoChooseFolder(const std::string& title,
                                                    const std::string& start) = 0;
  virtual std::optional<MachineDataChoice> DoChooseMachineData(const MachineDataChoice& initial);
  virtual std::optional<ReferenceModesChoice> DoChooseReferenceModes(
      const ReferenceModesChoice& initial);
  virtual PathRepairAnswer DoRepairProjectPaths(const PathRepairQuestion& question);
  virtual std::optional<SaveChoice> DoChooseSaveOrSaveAs(const std::string& text);
  virtual SaveChangesAnswer DoAskSaveChanges(const std::string& text);
  virtual std::optional<std::string> DoChooseNewDirectory(const std::string& start);
  virtual std::optional<int> DoChooseParticleForPixel(const std::vector<std::string>& lines);

  // A dialog this host has no answer for: an error, never a hang.
  [[noreturn]] void Unanswered(const std::string& what) const;

 private:
  class DialogTime;
  double* pausedClock_ = nullptr;
  int dialogDepth_ = 0;  // a dialog that asks through another is timed once
};

// The busy cursor for the length of a scope, taken away again however the scope ends.
class BusyScope {
 public:
  explicit BusyScope(Host& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Host& host_;
};

}  // namespace pelora
