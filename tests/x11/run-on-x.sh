#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Cratefold developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a window test on a real X server with a real window manager (Xvfb and openbox), once at
# each screen scale factor: what the offscreen platform cannot show (window frames, the window
# manager's placing, pictures on a scaled screen) shows here.
# usage: run-on-x.sh TEST_PROGRAM
set -u
program=$1
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "run-on-x: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

say_logs() {
  for log in xvfb openbox; do
    [ -s "$work/$log.log" ] && { echo "== $log said:"; cat "$work/$log.log"; } >&2
  done
}
# The server picks a free display and writes its number; large enough for 640 x 480 at twice. A
# first start on a cold machine can take seconds, so each wait below allows thirty. No reset when
# the last client leaves: the first client is the check below, and nothing here needs a fresh
# server between the program's runs.
start_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset 3>"$work/display" \
    2>>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] || return 1
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # Only a server that answers gets a window manager: one started too early gives up at once.
  for _ in $(seq 600); do
    xprop -root -len 0 >/dev/null 2>&1 && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  xprop -root -len 0 >/dev/null 2>>"$work/xvfb.log"
}
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
start_manager() {
  for _ in 1 2 3; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
      managed && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.05
    done
    managed && return 0
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    wm=""
    # A server that has gone away takes the window manager with it: start both again.
    kill -0 "$server" 2>/dev/null || return 1
  done
  return 1
}
# Twice on CI the server gave its display and then went away at once, with nothing in its log
# (once before it answered, once after): such a server is started again, with its manager.
for attempt in 1 2 3; do
  start_server && start_manager && break
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server"
  echo "(attempt $attempt: Xvfb on ${DISPLAY:-no display} ended with status $?)" >>"$work/xvfb.log"
  wm=""
  server=""
  [ "$attempt" -eq 3 ] && { echo "run-on-x: no X server and window manager would start" >&2; say_logs; exit 1; }
done

# Under the sanitizers, LeakSanitizer reports the one buffer libdbus keeps to the end.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
export LSAN_OPTIONS

status=0
for factor in 1 1.25 1.5 2; do
  echo "== QT_SCALE_FACTOR=$factor"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor "$program" || status=1
done
[ $status -ne 0 ] && say_logs
exit $status
