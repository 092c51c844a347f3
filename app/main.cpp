#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/fmain.h"
#include "gui/firstpaint.h"
#include "gui/qtwidgets.h"
#include "gui/tiles.h"
#include "windows/fplay2d.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setFont(WindowFont());
  // A box on its target says what the program is about, in the task bar and on every child.
  application.setWindowIcon(QIcon(QPixmap::fromImage(TileImage(TTile::Box2))));
  CreateStartupWindows();
  if (TExitAfterFirstPaint::Requested() && FRMPlay) {
    if (QWidget* board = FRMPlay->findChild<QWidget*>(QStringLiteral("IMGDisplay")))
      board->installEventFilter(new TExitAfterFirstPaint(board));
  }
  FRMMain->show();
  const int result = application.exec();
  delete FRMMain;
  return result;
}
