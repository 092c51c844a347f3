#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Cratefold developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a window test as a native Wayland client: weston with its headless backend, Qt's wayland
# platform, and no X server to fall back on (DISPLAY is taken away), once at each screen scale
# factor.
# usage: run-on-wayland.sh TEST_PROGRAM
set -u
program=$1
command -v weston >/dev/null ||
  { echo "run-on-wayland: weston is missing (scripts/install-deps)" >&2; exit 1; }

# Wayland sockets live in a runtime folder that only its user may enter; a private one of our own
# keeps this run apart from any desktop session and from other runs.
runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
  [ -n "${compositor:-}" ] && kill "$compositor" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM
XDG_RUNTIME_DIR=$runtime
export XDG_RUNTIME_DIR
socket=cratefold-test

# The pixman renderer draws what clients show, as a real output would (the headless backend
# draws nothing without it); no idle time, so the screen never locks during a run.
weston --backend=headless-backend.so --socket="$socket" --use-pixman --width=2560 --height=1600 \
  --idle-time=0 --no-config --log="$runtime/weston.log" &
compositor=$!
say_log() {
  [ -s "$runtime/weston.log" ] && { echo "== weston said:"; cat "$runtime/weston.log"; } >&2
}
# A first start on a cold machine can take seconds: allow thirty.
for _ in $(seq 600); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "run-on-wayland: weston did not start" >&2; say_log; exit 1; }

# Under the sanitizers, LeakSanitizer reports the blocks the system's libraries keep to the end
# (lsan.supp lets off those libraries only). Mesa's EGL is built without frame pointers: only the
# slow, full unwinding of each allocation reaches the library that made it.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp:fast_unwind_on_malloc=0"
export LSAN_OPTIONS

status=0
for factor in 1 2; do
  echo "== QT_SCALE_FACTOR=$factor"
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" QT_SCALE_FACTOR=$factor \
    "$program" || status=1
done
[ $status -ne 0 ] && say_log
exit $status
