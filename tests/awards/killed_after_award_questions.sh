#!/usr/bin/env bash
# The award questions of a QSO answered Yes in the real quorvane binary on an X
# display, then the program killed (SIGKILL) before the QSO is saved. The next
# start finds no slot of that QSO in the DXCC or WAZ register: what the checks
# would write is written only with the QSO, and nothing of it is on disk before.
#
#   killed_after_award_questions.sh <quorvane binary>
#
# The script starts its own X server (own_display) and runs itself inside it.
# Every wait polls with a generous limit, so a busy machine only makes it slower.
set -euo pipefail

binary=${1:?usage: killed_after_award_questions.sh <quorvane binary>}
limit=${QUORVANE_XDOTOOL_LIMIT_S:-120}   # seconds any one wait may take
. "$(dirname "$0")/../support/desktop/xdotool_script.sh"

if [ "${2:-}" != "--inside" ]; then
  need_tools_and_binary
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT

  # The first start in an empty program folder makes the log of G4ABC.
  first_start "$home" "$home/first.err"
  [ -f "$home/Logs/G4ABC/DXCC.MDB" ] || fail "the first start made no DXCC register"
  # The operator's DXCC and WAZ "&Auto Check" marks, as the menus store them.
  sed -i -e 's/^DXCCOn=0/DXCCOn=-1/' -e 's/^WAZOn=0/WAZOn=-1/' "$home/Quorvane.ini"
  grep -q '^DXCCOn=-1' "$home/Quorvane.ini" && grep -q '^WAZOn=-1' "$home/Quorvane.ini" \
    || fail "the settings have no DXCCOn or WAZOn"

  own_display 1600x1000x24 "$0" "$binary" --inside "$home"
  exit $?
fi

# Inside the X server.
home=$3
err="$home/run.err"
dxcc="$home/Logs/G4ABC/DXCC.MDB"
waz="$home/Logs/G4ABC/WAZ.MDB"
pid=
cleanup() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ]; then
    echo "--- what the program told on standard error:" >&2
    cat "$err" >&2 || true
  fi
}
trap cleanup EXIT

# Every question is answered Yes (and echoed on standard error).
QT_QPA_PLATFORM=xcb QUORVANE_HOME="$home" QUORVANE_TIMING=1 QUORVANE_PROMPT_ANSWERS="Yes|Yes|Yes|Yes|Yes|Yes" \
  "$binary" 2>"$err" &
pid=$!
ready() { grep -q "quorvane ready after" "$err"; }
wait_for "the program is ready" ready || fail "the program did not get ready"
has_keyboard() { xdotool getwindowfocus getwindowname 2>/dev/null | grep -qiE "^quorvane +v.*G4ABC"; }
wait_for "the frame has the keyboard" has_keyboard || fail "the frame did not take the keyboard"

slots() { sqlite3 "$1" "SELECT COUNT(*) FROM $2 WHERE upper(Callsign) = '3Y0ABC'"; }

# The call, Enter (its look-up), then Enter through the band, mode and power
# lists and the two report boxes to Remarks, where Enter runs the award checks
# (the empty report's question first).
xdotool type --delay 50 "3y0abc"
xdotool key --delay 100 Return Return Return Return Return Return Return
asked() { grep -q "ADD TO THE WAZ DATABASE" "$err"; }
wait_for "the award questions" asked || fail "no WAZ question after Enter in Remarks"
grep '^quorvane message' "$err" || true
# The DXCC question came before the WAZ one: answered Yes, its write is done.
grep -q "ADD TO THE DXCC DATABASE" "$err" || fail "no DXCC question"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The next start, as the operator starts the program again; it ends by itself.
QT_QPA_PLATFORM=offscreen QUORVANE_HOME="$home" QUORVANE_QUIT_AFTER_MS=0 QUORVANE_PROMPT_ANSWERS="Yes|Yes|Yes" \
  "$binary" 2>"$home/again.err" || { cat "$home/again.err" >&2; fail "the next start failed"; }

[ "$(sqlite3 "$home/Logs/G4ABC.LOG" "SELECT COUNT(*) FROM LOG WHERE Callsign = '3Y0ABC'")" = 0 ] \
  || fail "the QSO never saved is in the log"
[ "$(sqlite3 "$dxcc" "PRAGMA integrity_check")" = ok ] || fail "DXCC.MDB is damaged"
[ "$(slots "$dxcc" Worked)" = 0 ] || fail "DXCC.MDB keeps a slot of the QSO never saved: $(sqlite3 "$dxcc" "SELECT Code, Country, Band, Mode FROM Worked")"
[ "$(slots "$waz" WAZWorked)" = 0 ] || fail "WAZ.MDB keeps a slot of the QSO never saved"
echo "PASS"
