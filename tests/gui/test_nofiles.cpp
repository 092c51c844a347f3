// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program writes no file but the ones the user saves: using the real file dialogs and closing
// the program leaves the user's home and configuration folders as they were. Its own main(), so
// that those folders are fresh ones before Qt looks at them.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "app/fmain.h"
#include "gui/qtplatform.h"

namespace {
QString Home;

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

// Answers the next modal dialog with Cancel once it is up.
void CancelNextDialog() {
  QTimer::singleShot(50, [] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      dialog->reject();
    else
      CancelNextDialog();
  });
}
}  // namespace

class TNoFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void fileDialogsLeaveNoHistoryBehind() {
    CreateStartupWindows();
    auto* platform = FRMMain->findChild<TQtPlatform*>();
    QVERIFY(platform);
    for (const TFileDialog dialog :
         {TFileDialog::openlvc, TFileDialog::savelvc, TFileDialog::openxsb, TFileDialog::savexsb}) {
      CancelNextDialog();
      QVERIFY(platform->ChooseFiles(dialog).empty());
    }
    delete FRMMain;  // the dialogs go with it, and Qt's dialogs write their history then
    QCoreApplication::processEvents();
    QCOMPARE(FilesUnder(Home), QStringList());
  }
};

int main(int argc, char* argv[]) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  Home = home.path();
  qputenv("HOME", Home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (Home + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (Home + QStringLiteral("/.cache")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (Home + QStringLiteral("/.local/share")).toLocal8Bit());
  QApplication application(argc, argv);
  TNoFilesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_nofiles.moc"
