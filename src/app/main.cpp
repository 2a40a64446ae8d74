// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: the Carbon style, the windows created once, the files given on
// the command line (as a file manager passes a double-clicked file), the message loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "PeloraVersion.h"
#include "core/CliHost.h"
#include "core/Licence.h"
#include "core/RetiredFiles.h"
#include "core/WaitPolicy.h"
#include "core/Workspace.h"
#include "ui/CarbonStyle.h"
#include "ui/Desktop.h"
#include "ui/MainWindow.h"

namespace {

// With nobody at the screen a message box would wait for ever: messages go to stderr
// and a question is an error, as on the command line.
class UnattendedHost : public pelora::CliHost {
 public:
  UnattendedHost() { Quiet = true; }
  void DoMessage(const std::string& text) override {
    std::fprintf(stderr, "pelora: %s\n", text.c_str());
  }
};

QCommandLineOption DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription("Pelora: FTIR image analysis of filter samples");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption quitAfterOpen(
      "quit-after-open",
      "Open the given files without asking anything (messages go to stderr), print the "
      "window's caption and quit; the exit status is 1 when a file did not open.");
  parser.addOption(quitAfterOpen);
  parser.addPositionalArgument(
      "files",
      "A project (.ini), the converted tiles of a mosaic (.spe) or reference spectra (.txt).",
      "[FILE...]");
  return quitAfterOpen;
}

bool IsOneOf(const char* word, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(word, n) == 0) return true;
  return false;
}

// As QCommandLineParser reads them; "--" ends the options.
bool AsksFor(int argc, char** argv, std::initializer_list<const char*> names) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--") == 0) return false;
    if (IsOneOf(argv[k], names)) return true;
  }
  return false;
}
bool AsksForVersion(int argc, char** argv) {
  return AsksFor(argc, argv, {"-v", "--version"});
}
bool AsksForHelpOrVersion(int argc, char** argv) {
  return AsksForVersion(argc, argv) || AsksFor(argc, argv, {"-h", "--help", "-?", "--help-all"});
}

}  // namespace

int main(int argc, char** argv) {
  pelora::PreferPassiveWaiting(argv);
  // A save that replaced large results does not keep the window waiting for their removal.
  pelora::SetRetiredRemoval(pelora::RetiredRemoval::Background);
  // --help and --version are answered without a display (a package's man page is made
  // from --help on a build machine that has none).
  if (AsksForHelpOrVersion(argc, argv)) {
    if (AsksForVersion(argc, argv)) {
      std::printf("pelora %s\n%s\n", PELORA_VERSION, pelora::kLicenceNotice);
      return 0;
    }
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("pelora");
    QCoreApplication::setApplicationVersion(PELORA_VERSION);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(core);  // prints the help and ends the program
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pelora");
  QApplication::setApplicationDisplayName("Pelora");
  QApplication::setApplicationVersion(PELORA_VERSION);
  // Lets the window system match the windows to the installed desktop entry and its icon.
  QApplication::setDesktopFileName("pelora");
  QApplication::setWindowIcon(QIcon::fromTheme("pelora"));

  QCommandLineParser parser;
  const QCommandLineOption quitAfterOpen = DescribeOptions(parser);
  parser.process(app);
  std::vector<std::string> files;
  for (const QString& f : parser.positionalArguments()) files.push_back(f.toStdString());

  pelora::ui::ApplyCarbonStyle(app);
  pelora::Workspace ws;
  // The user's decimal separator; the process locale itself is left alone.
  const QString point = QLocale::system().decimalPoint();
  ws.User.Format.DecimalSeparator = point == "," ? ',' : '.';

  UnattendedHost unattended;
  const bool unattendedRun = parser.isSet(quitAfterOpen);
  pelora::ui::Desktop desktop(ws, unattendedRun ? &unattended : nullptr);
  desktop.Main->show();
  if (unattendedRun) {
    const bool opened = desktop.Main->OpenGivenFiles(files);
    std::printf("%s\n", desktop.Main->windowTitle().toStdString().c_str());
    return opened ? 0 : 1;
  }
  // Opened once the window is up, so that a message has its window to stand on.
  if (!files.empty())
    QTimer::singleShot(0, desktop.Main, [&] { desktop.Main->OpenGivenFiles(files); });
  const int status = app.exec();
  // What the session's saves replaced is removed once the window has gone.
  pelora::FinishRetiredRemovals(true);
  return status;
}
