#include "tests/gui/support/guitest.h"

#include <QApplication>
#include <QTest>

#include "app/fmain.h"

void FlushDeletes() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

TGuiSession::TGuiSession() {
  CreateStartupWindows();
  SetPlatform(&Fake);
  FRMMain->show();
  [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(FRMMain);
}

TGuiSession::~TGuiSession() {
  delete FRMMain;
  FlushDeletes();
  SetPlatform(nullptr);
}
