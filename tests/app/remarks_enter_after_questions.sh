#!/usr/bin/env bash
# Enter in Remarks raises the award questions as real message boxes of the
# real quorvane binary under openbox; each answered by Return where the
# keyboard is. The next box after Remarks (User) then takes what is typed.
#
#   remarks_enter_after_questions.sh <quorvane binary>
set -euo pipefail

binary=${1:?usage: remarks_enter_after_questions.sh <quorvane binary>}
limit=${QUORVANE_XDOTOOL_LIMIT_S:-120}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/desktop/xdotool_script.sh"

if [ "${2:-}" != "--inside" ]; then
  new_home_after_first_start
  [ -f "$home/Logs/G4ABC/DXCC.MDB" ] || fail "the first start made no DXCC register"
  # The operator's DXCC "&Auto Check" mark, as the menu stores it.
  sed -i -e 's/^DXCCOn=0/DXCCOn=-1/' "$home/Quorvane.ini"
  grep -q '^DXCCOn=-1' "$home/Quorvane.ini" || fail "the settings have no DXCCOn"
  "$here/under_openbox.sh" 1280x800 "$0" "$binary" --inside "$home"
  exit $?
fi

# Inside the X server; the program still running at the end is killed.
inside_home "$3" KILL
# No answers scripted: every question is a real message box.
start_program
wait_frame_keyboard

# The call, Enter (its look-up), Enter through the band, mode and power lists
# and the two report boxes to Remarks; "x" typed there, then Enter: the checks.
xdotool type --delay 50 "3y0abc"
xdotool key --delay 150 Return Return Return Return Return Return
xdotool type --delay 50 "x"
xdotool key Return
# Each question is answered with Return where the keyboard is, until the
# frame has the keyboard again and keeps it a while.
answered=0
calm=0
deadline=$((SECONDS + limit))
while ((calm < 10)); do
  ((SECONDS < deadline)) || fail "the questions did not end (keyboard with '$(focused)')"
  if frame_has_keyboard; then
    calm=$((calm + 1))
  else
    calm=0
    echo "answering '$(focused)'"
    xdotool key Return
    answered=$((answered + 1))
  fi
  sleep 0.3
done
((answered > 0)) || fail "no question was asked after Enter in Remarks"
# What is typed now goes to the box after Remarks: User.
xdotool type --delay 50 "anna"
xdotool key alt+e
rows() { sqlite3 "$log" "SELECT upper(Callsign) || '|' || upper(\"User\") || '|' || Remarks FROM LOG"; }
stored() { [ -n "$(rows)" ]; }
wait_for "the QSO stored" stored || fail "nothing stored; the keyboard is with '$(focused)'"
[ "$(rows)" = "3Y0ABC|ANNA|x" ] || fail "the log holds '$(rows)', not 3Y0ABC with User ANNA"
echo "PASS"
