// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windowframe.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {
// The frame as Qt knows it, the fallback for every case below where the X server gives no usable
// answer. A QRect's right and bottom are its last pixels, but both rectangles count that way, so
// the differences are true widths.
QMargins QtFrame(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// xcb allocates its replies with malloc and leaves them to the caller, so they need free and not
// delete.
struct TFree {
  void operator()(void* reply) const { std::free(reply); }
};
}  // namespace

QMargins WindowManagerFrame(const QWidget* window) {
  // Only the X platform has a window manager to ask (the offscreen one may answer to the X
  // interface too, without a connection).
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow() ||
      !window->testAttribute(Qt::WA_WState_Created))
    return QtFrame(window);
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return QtFrame(window);
  // Asked of the server once, then kept for the whole run.
  static const xcb_atom_t extents = [connection] {
    const char name[] = "_NET_FRAME_EXTENTS";
    // The 1 asks for an atom that already exists rather than creating it; the length leaves out
    // the closing zero of the name.
    std::unique_ptr<xcb_intern_atom_reply_t, TFree> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  }();
  if (extents == XCB_ATOM_NONE) return QtFrame(window);
  // Waits for the server's answer. Offset 0 and length 4 count in units of 32 bits.
  std::unique_ptr<xcb_get_property_reply_t, TFree> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents,
                       XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  // Four values of 4 bytes make 16. A property that is not set comes back with format 0 and ends
  // here too.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
    return QtFrame(window);
  // Left, right, top, bottom, in device pixels.
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  const qreal ratio = window->devicePixelRatioF();
  // At a ratio of 1.5 a title bar of 36 device pixels becomes 24 logical ones.
  auto logical = [ratio](uint32_t pixels) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) / ratio));
  };
  // QMargins takes left, top, right, bottom, hence the swapped middle pair: the values 4, 5, 30, 6
  // give left 4, top 30, right 5, bottom 6.
  return QMargins(logical(value[0]), logical(value[2]), logical(value[1]), logical(value[3]));
}
