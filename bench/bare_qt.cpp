// The yardstick for the program's start-up: a bare Qt program that shows a main window with an
// MDI area holding one empty child window of the Play window's client size. Run with
// CRATEFOLD_EXIT_AFTER_FIRST_PAINT=1 (as bench/startup-time does), it prints the wall-clock time
// of the child's first paint, as seconds since the epoch, and quits, exactly as cratefold does
// for its Play window.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {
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
  QMainWindow window;
  auto* area = new QMdiArea(&window);
  window.setCentralWidget(area);
  auto* child = new QWidget;
  child->setWindowTitle(QStringLiteral("Play"));
  QMdiSubWindow* sub = area->addSubWindow(child);
  sub->resize(480, 360);
  if (qgetenv("CRATEFOLD_EXIT_AFTER_FIRST_PAINT") == "1")
    child->installEventFilter(new TExitAfterFirstPaint(child));
  window.resize(640, 480);
  window.show();
  return application.exec();
}
