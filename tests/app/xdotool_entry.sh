#!/usr/bin/env bash
# A QSO typed into the real quorvane binary on an X display by xdotool, the way
# an operator types it: the callsign, Enter through the lists, END; then the row
# is read back from the log file with sqlite3.
#
#   xdotool_entry.sh <quorvane binary>
#
# The script starts its own X server (own_display) and runs itself inside it.
# Every wait polls with a generous limit, so a busy machine only makes it slower.
set -euo pipefail

binary=${1:?usage: xdotool_entry.sh <quorvane binary>}
limit=${QUORVANE_XDOTOOL_LIMIT_S:-120}   # seconds any one wait may take
. "$(dirname "$0")/../support/desktop/xdotool_script.sh"

if [ "${2:-}" != "--inside" ]; then
  # The wizard makes the log of G4ABC; nothing is edited afterwards: the
  # program runs with the settings the wizard made.
  new_home_after_first_start
  [ -f "$home/Logs/G4ABC.LOG" ] || fail "the first start made no log"
  own_display 1600x1000x24 "$0" "$binary" --inside "$home"
  exit $?
fi

# Inside the X server.
inside_home "$3" TERM
start_program QUORVANE_PROMPT_ANSWERS="Yes|Yes|Yes"
# The frame's caption names the program and the operator.
frame=$(xdotool search --sync --onlyvisible --name "^quorvane +v.*G4ABC" | head -1)
[ -n "$frame" ] || fail "no frame window"
echo "frame window $frame: $(xdotool getwindowname "$frame")"
wait_frame_keyboard

rows() { sqlite3 "$log" "SELECT Callsign || '|' || CAST(Code AS INTEGER) FROM LOG"; }
[ -z "$(rows)" ] || fail "the log is not empty at the start: $(rows)"

xdotool type --delay 50 "dl1abc"
# Enter on the call: the look-up, then the band list; Enter through the band,
# mode and power lists takes what they show.
xdotool key Return
xdotool key Return Return Return
# END by its key.
xdotool key alt+e

stored() { [ "$(rows)" = "DL1ABC|230" ]; }
wait_for "DL1ABC stored with code 230" stored || fail "the log holds '$(rows)', not DL1ABC with code 230"

# File, EXIT; the quit question is answered Yes and the program ends by itself.
xdotool key alt+f x
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for "the program ended" ended || fail "the program did not end after File, EXIT"
wait "$pid" || fail "the program ended with a failure"
pid=
[ "$(rows)" = "DL1ABC|230" ] || fail "after the quit the log holds '$(rows)'"
row=$(sqlite3 "$log" "SELECT substr(Date, 1, 10) || '|' || length(STime) FROM LOG")
[ "$row" = "$(date -u +%Y-%m-%d)|4" ] || [ "$row" = "$(date -u -d '-1 minute' +%Y-%m-%d)|4" ] \
  || fail "date and start time not from the clock: $row"
echo "stored: $(sqlite3 "$log" "SELECT Callsign, Code, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn FROM LOG")"
# Enter in the band, mode and power lists took what they showed.
lists=$(sqlite3 "$log" "SELECT (CAST(Band AS REAL) > 0) || '|' || (length(Mode) > 0) || '|' || (length(Pwr) > 0) FROM LOG")
[ "$lists" = "1|1|1" ] \
  || fail "band, mode and power not taken from the lists: $(sqlite3 "$log" "SELECT Band, Mode, Pwr FROM LOG")"
echo "--- the program's questions and answers:"
grep '^quorvane ' "$err" || true
echo "PASS"
