#!/usr/bin/env bash
# Runs a command on an X server of its own, without a window manager: Xvfb on
# a display number the server picks itself (-displayfd). "xvfb-run -a" guesses
# a free number from the lock files in /tmp instead, and two started at once
# (two test runs on one machine) can both take the same number: one command
# then meets the other's server, which refuses it. The command starts once a
# client reaches the display; the server ends with the command, or once this
# shell is gone (a test's time-out).
#
#   own_display.sh <width>x<height>x<depth> <command> [args...]
set -u
screen=${1:?usage: own_display.sh <width>x<height>x<depth> <command> [args...]}
shift
work=$(mktemp -d)
xvfb_pid=""
watch_pid=""
cleanup() {
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

for tool in Xvfb xprop; do
  command -v "$tool" >/dev/null || { echo "own_display: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
parent=$$
( while kill -0 "$parent" 2>/dev/null; do sleep 1; done
  kill "$xvfb_pid" 2>/dev/null ) &
watch_pid=$!
# The server writes its number once it listens; a busy machine only makes that
# slower, so the wait ends on the number or on the server's end.
display=""
for _ in $(seq 1200); do
  display=$(head -n1 "$work/display" 2>/dev/null | tr -d '[:space:]')
  [ -n "$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "own_display: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY
reached=""
for _ in $(seq 1200); do
  if xprop -root >/dev/null 2>&1; then reached=1; break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$reached" ]; then
  echo "own_display: no client reaches $DISPLAY" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
"$@"
rc=$?
exit $rc
