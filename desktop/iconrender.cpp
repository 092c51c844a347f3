// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-icons: writes the program's icons for the hicolor theme from the icon the windows
// carry, so the launcher and the title bars show one and the same picture.
//
//   cratefold-icons OUTPUT_FOLDER ICON_NAME SIZE...
//
// Each SIZE becomes SIZExSIZE/apps/ICON_NAME.png, the window icon at that size pixel for pixel;
// scalable/apps/ICON_NAME.svg draws the large sizes' picture as rectangles.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "gui/programicon.h"

namespace {
bool WritePng(const QIcon& icon, int size, const QString& folder, const QString& name) {
  const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
  if (!QDir().mkpath(apps)) return false;
  const QImage image = icon.pixmap(QSize(size, size)).toImage();
  return image.size() == QSize(size, size) &&
         image.save(QStringLiteral("%1/%2.png").arg(apps, name), "PNG");
}

bool WriteSvg(const QString& folder, const QString& name) {
  const QString apps = folder + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(apps)) return false;
  QFile file(QStringLiteral("%1/%2.svg").arg(apps, name));
  const QByteArray svg = ProgramIconSvg();
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size();
}
}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 4) {
    std::fputs("Usage: cratefold-icons OUTPUT_FOLDER ICON_NAME SIZE...\n", stderr);
    return 2;
  }
  const QString folder = arguments[1];
  const QString name = arguments[2];
  // The window icon of the program (app/main.cpp), drawn by the same engine.
  const QIcon icon = ProgramIcon();
  for (int i = 3; i < arguments.size(); ++i) {
    bool number = false;
    const int size = arguments[i].toInt(&number);
    if (!number || !ProgramIconSizes().contains(size)) {
      std::fprintf(stderr, "cratefold-icons: %s is not one of the icon's own sizes\n",
                   qPrintable(arguments[i]));
      return 2;
    }
    if (!WritePng(icon, size, folder, name)) {
      std::fprintf(stderr, "cratefold-icons: cannot write the %d pixel icon\n", size);
      return 1;
    }
  }
  if (!WriteSvg(folder, name)) {
    std::fputs("cratefold-icons: cannot write the scalable icon\n", stderr);
    return 1;
  }
  return 0;
}
