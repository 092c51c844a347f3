#include <QApplication>

#include "app/fmain.h"
#include "platform/qtwidgets.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setFont(WindowFont());
  CreateStartupWindows();
  FRMMain->show();
  const int result = application.exec();
  delete FRMMain;
  return result;
}
