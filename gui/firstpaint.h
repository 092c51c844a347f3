// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the start-up benchmark (bench/startup-time): installed on a widget, it prints the
// wall-clock time of that widget's first paint, as seconds since the epoch, and quits. The program
// and the bare Qt program it is compared with use this one filter, so both are timed alike.
// Header-only, so that the bare program needs nothing of ours but this file.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>

class TExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

  // True when the start-up script asked for it.
  static bool Requested() { return qgetenv("CRATEFOLD_EXIT_AFTER_FIRST_PAINT") == "1"; }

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
