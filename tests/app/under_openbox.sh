#!/bin/sh
# Runs a command on an X server of its own (own_display.sh) with openbox as the
# window manager, so windows get title bars and borders and are stacked as on
# an operator's desktop. Usage: under_openbox.sh WIDTHxHEIGHT command [args...]
size=$1
shift
exec "$(dirname "$0")/../support/desktop/own_display.sh" "${size}x24" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The window manager owns the screen before the program starts.
  i=0
  while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    sleep 0.1
    i=$((i + 1))
  done
  "$@"
  rc=$?
  kill $wm 2>/dev/null
  wait $wm 2>/dev/null
  exit $rc
' sh "$@"
