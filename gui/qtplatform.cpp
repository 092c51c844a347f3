// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qtplatform.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSettings>

#include "gui/qtwidgets.h"

namespace {
struct TDialogDesign {
  const char* name;
  QFileDialog::AcceptMode mode;
  QFileDialog::FileMode fileMode;
  const char* suffix;
  const char* filter;
};

// openlvc and openxsb accept a typed name of a file that does not exist (the reader then reports
// it); only the Import dialog takes several files at once.
constexpr TDialogDesign kDesigns[] = {
    {"openlvc", QFileDialog::AcceptOpen, QFileDialog::AnyFile, "lvc", "LVC Files (*.lvc)"},
    {"savelvc", QFileDialog::AcceptSave, QFileDialog::AnyFile, "lvc", "LVC Levels (*.lvc)"},
    {"openxsb", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "xsb", "XSB Files (*.xsb)"},
    {"savexsb", QFileDialog::AcceptSave, QFileDialog::AnyFile, "xsb", "XSB Levels (*.xsb)"},
};

// A message box is a dialog to the window manager: a close button but no minimise or maximise
// one, and at least wide enough for its whole caption beside the buttons the title bar has. The
// window manager's title font is not known here, so the caption is measured in the box's own
// font with room to spare.
void MakeDialog(QMessageBox& box) {
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  const int caption = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle());
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(caption * 3 / 2 + 120, 0, QSizePolicy::Minimum), grid->rowCount(),
                  0, 1, grid->columnCount());
  }
}
}  // namespace

// Qt's file dialogs keep a history of their own (folders visited, sizes, views) in Qt's settings
// file under the user's configuration folder. The program keeps nothing between runs and writes no
// file but those the user saves, so those settings are sent where no file can ever be made:
// /dev/null is no folder, for root neither. Qt then keeps them in memory for the run alone.
TQtPlatform::TQtPlatform(QWidget* mainWindow) : QObject(mainWindow), MainWindow(mainWindow) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

TQtPlatform::~TQtPlatform() {
  if (&Platform() == this) SetPlatform(nullptr);
}

// Each dialog is made on its first use and then kept, so that it offers the name chosen in it
// the last time. Making all four at start-up read folders, icons and the MIME database before
// the first window could show, and doubled the time the program takes to start.
QFileDialog* TQtPlatform::Dialog(TFileDialog which) const {
  const auto index = static_cast<std::size_t>(which);
  if (QFileDialog* existing = Dialogs[index]) return existing;
  const TDialogDesign& design = kDesigns[index];
  auto* dialog = new QFileDialog(MainWindow);
  dialog->setObjectName(QString::fromLatin1(design.name));
  dialog->setAcceptMode(design.mode);
  dialog->setFileMode(design.fileMode);
  dialog->setDefaultSuffix(QString::fromLatin1(design.suffix));
  dialog->setNameFilter(QString::fromLatin1(design.filter));
  dialog->setOption(QFileDialog::ReadOnly, false);
  dialog->setSizeGripEnabled(true);
  Dialogs[index] = dialog;
  return dialog;
}

std::vector<std::string> TQtPlatform::ChooseFiles(TFileDialog which) {
  QFileDialog* dialog = Dialog(which);
  // A lasting dialog offers the name chosen in it the last time.
  const QStringList previous = dialog->property("lastChosen").toStringList();
  if (!previous.isEmpty()) dialog->selectFile(previous.front());
  if (dialog->exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog->selectedFiles();
  dialog->setProperty("lastChosen", chosen);
  std::vector<std::string> files;
  for (const QString& name : chosen) {
    const QByteArray encoded = QFile::encodeName(name);
    files.emplace_back(encoded.constData(), static_cast<std::size_t>(encoded.size()));
  }
  return files;
}

bool TQtPlatform::Confirm(const std::string& question) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Confirmation"), FromBytes(question),
                  QMessageBox::Yes | QMessageBox::No, MainWindow);
  box.setIcon(QMessageBox::Question);
  box.setDefaultButton(QMessageBox::Yes);
  MakeDialog(box);
  return box.exec() == QMessageBox::Yes;
}

void TQtPlatform::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cratefold"), FromBytes(text),
                  QMessageBox::Ok, MainWindow);
  MakeDialog(box);
  box.exec();
}

void TQtPlatform::ShowError(const std::string& text) {
  // File names are bytes on this system; show them the way the file dialogs do.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Cratefold"),
                  QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size()))),
                  QMessageBox::Ok, MainWindow);
  MakeDialog(box);
  box.exec();
}
