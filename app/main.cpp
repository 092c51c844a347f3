#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "app/fmain.h"
#include "platform/qtwidgets.h"
#include "play/fplay2d.h"
#include "play/tiles.h"

namespace {
// For the start-up benchmark (bench/startup-time): with CRATEFOLD_EXIT_AFTER_FIRST_PAINT=1 the
// program prints the wall-clock time of the Play window's first painted board, as seconds since
// the epoch, and quits. Without the variable nothing of this is installed.
class TExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      // Queued, so that the paint and the flush to the window finish first.
      QTimer::singleShot(0, [] {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::printf("first-paint %lld.%06lld\n", static_cast<long long>(now / 1000000),
                    static_cast<long long>(now % 1000000));
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool Seen = false;
};
}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setFont(WindowFont());
  // A box on its target says what the program is about, in the task bar and on every child.
  application.setWindowIcon(QIcon(QPixmap::fromImage(TileImage(TTile::Box2))));
  CreateStartupWindows();
  if (qgetenv("CRATEFOLD_EXIT_AFTER_FIRST_PAINT") == "1" && FRMPlay) {
    if (QWidget* board = FRMPlay->findChild<QWidget*>(QStringLiteral("IMGDisplay")))
      board->installEventFilter(new TExitAfterFirstPaint(board));
  }
  FRMMain->show();
  const int result = application.exec();
  delete FRMMain;
  return result;
}
