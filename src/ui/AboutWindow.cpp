// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWindow.h"

#include <Eigen/Core>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QtGlobal>

#include "PeloraVersion.h"

namespace pelora::ui {

namespace {
// OpenMP gives the date of the OpenMP standard the compiler follows, not a version number.
QString OpenMpVersion() {
#ifdef _OPENMP
  const int date = _OPENMP;
  const std::pair<int, const char*> known[] = {{202111, "5.2"}, {202011, "5.1"}, {201811, "5.0"},
                                               {201511, "4.5"}, {201307, "4.0"}, {201107, "3.1"}};
  for (const auto& [d, v] : known)
    if (date >= d) return QString("%1 (%2)").arg(v).arg(date);
  return QString::number(date);
#else
  return "not used";
#endif
}
}  // namespace

QString AboutText() {
  QString t;
  t += QString("<h3>Pelora %1</h3>").arg(PELORA_VERSION);
  t += "<p>FTIR chemical images of filter samples: particle analysis from the instrument file "
       "to the sample report.</p>";
  t += "<p>Licence: GPL-3.0-or-later. This program comes with no warranty; you may give it on "
       "under the terms of the GNU General Public License, version 3 or later.</p>";
  t += "<p>Built with:</p><table>";
  const std::pair<QString, QString> libraries[] = {
      {"Qt", QString("%1 (running %2)").arg(QT_VERSION_STR, qVersion())},
      {"QCustomPlot", PELORA_QCUSTOMPLOT_VERSION},
      {"Eigen", QString("%1.%2.%3")
                    .arg(EIGEN_WORLD_VERSION)
                    .arg(EIGEN_MAJOR_VERSION)
                    .arg(EIGEN_MINOR_VERSION)},
      {"nlohmann-json", PELORA_NLOHMANN_JSON_VERSION},
      {"CLI11", PELORA_CLI11_VERSION},
      {"OpenMP", OpenMpVersion()},
  };
  for (const auto& [name, version] : libraries)
    t += QString("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>").arg(name, version);
  t += "</table>";
  return t;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Pelora");
  auto* layout = new QVBoxLayout(this);
  Text = new QLabel(AboutText(), this);
  Text->setTextFormat(Qt::RichText);
  Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Text->setWordWrap(true);
  // A wrapped label does not tell the dialog its height: fixed here from its width, so
  // that no line is cut off at any scale factor.
  const int width = Text->fontMetrics().averageCharWidth() * 60;
  Text->setFixedWidth(width);
  Text->setMinimumHeight(Text->heightForWidth(width));
  layout->addWidget(Text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace pelora::ui
