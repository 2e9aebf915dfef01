#!/usr/bin/env bash
# Runs a command on a desktop of its own: an Xvfb screen of the given size on a
# display number the X server picks itself (-displayfd, so tests started side
# by side never race for one), openbox as its window manager, and the Qt
# programs on the xcb platform. Both are ended whatever happens to the command.
#
#   run_on_desktop.sh <width>x<height> <command> [args...]
set -u
size=$1
shift
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
watch_pid=""
cleanup() {
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "run_on_desktop: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  grep -q . "$work/display" 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n1 "$work/display" 2>/dev/null | tr -d '[:space:]')
if [ -z "$display" ]; then
  echo "run_on_desktop: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# Killed outright (a test's time-out), the script leaves no server behind:
# a watcher ends both once this shell is gone.
parent=$$
( while kill -0 "$parent" 2>/dev/null; do sleep 1; done
  kill "$wm_pid" "$xvfb_pid" 2>/dev/null ) &
watch_pid=$!
# The window manager is up once it names its check window on the root window.
up=""
for _ in $(seq 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then up=1; break; fi
  kill -0 "$wm_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$up" ]; then
  echo "run_on_desktop: openbox did not start on $DISPLAY" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
export QV_DESKTOP_SIZE="$size"
"$@"
rc=$?
exit $rc
