// The desktop program: the Carbon style, the windows created once, the message loop.
#include <QApplication>
#include <QLocale>

#include "core/Workspace.h"
#include "ui/CarbonStyle.h"
#include "ui/Desktop.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Pelora");
  QApplication::setApplicationDisplayName("Pelora");
  pelora::ui::ApplyCarbonStyle(app);

  pelora::Workspace ws;
  // The user's decimal separator; the process locale itself is left alone.
  const QString point = QLocale::system().decimalPoint();
  ws.Format.DecimalSeparator = point == "," ? ',' : '.';

  pelora::ui::Desktop desktop(ws);
  desktop.Main->show();
  return app.exec();
}
