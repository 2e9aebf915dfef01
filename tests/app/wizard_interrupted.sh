#!/usr/bin/env bash
# A first start cut off in the first-run wizard, and one cut off after the log
# was made but before the settings were written: the next start offers the
# wizard again and ends with the operator's log loaded.
#
#   wizard_interrupted.sh <quorvane binary>
#
# The script starts its own X server (own_display) and runs itself inside
# it: the program is killed while its callsign box is on the screen. Every wait
# polls with a generous limit, so a busy machine only makes it slower.
set -euo pipefail

binary=${1:?usage: wizard_interrupted.sh <quorvane binary>}
limit=${QUORVANE_XDOTOOL_LIMIT_S:-120}   # seconds any one wait may take
. "$(dirname "$0")/../support/desktop/xdotool_script.sh"

# A start that answers the wizard and quits by itself; what it was asked goes
# to $2.
scripted_start() {
  local home=$1 err=$2 answers=$3
  QT_QPA_PLATFORM=offscreen QUORVANE_HOME="$home" QUORVANE_QUIT_AFTER_MS=0 \
    QUORVANE_PROMPT_ANSWERS="$answers" "$binary" 2>"$err" \
    || { cat "$err" >&2; fail "a scripted start failed"; }
}

setting() { grep -a "^$2=" "$1/Quorvane.ini" | head -1 | sed "s/^$2=//; s/[ \r]*$//"; }

if [ "${2:-}" != "--inside" ]; then
  need_tools_and_binary
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  own_display 1280x1024x24 "$0" "$binary" --inside "$home"
  home2=$(mktemp -d)
  trap 'rm -rf "$home" "$home2"' EXIT

  # Cut off after the log was made: what is on disk is the log and the
  # settings file as the start made it, before the wizard.
  scripted_start "$home2" "$home2/first.err" "Yes|text:G4XYZ"
  [ -f "$home2/Logs/G4XYZ.LOG" ] || fail "the first start made no log"
  sqlite3 "$home2/Logs/G4XYZ.LOG" \
    "INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode) VALUES ('DL1ABC', '2026-12-01', '1200', '1201', 14.025, 'CW')"
  printf ' \r\n' >"$home2/Quorvane.ini"
  # Yes to the wizard, the callsign, then "No" to making the existing file again.
  scripted_start "$home2" "$home2/again.err" "Yes|text:G4XYZ|No"
  grep -q "FIRST TIME USER" "$home2/again.err" || fail "the wizard was not offered again"
  grep -q "ALREADY EXISTS" "$home2/again.err" || fail "the existing log was not noticed"
  [ "$(setting "$home2" LogDBName)" = "G4XYZ.LOG" ] || fail "LogDBName is '$(setting "$home2" LogDBName)'"
  [ "$(setting "$home2" UserCall)" = "G4XYZ" ] || fail "UserCall is '$(setting "$home2" UserCall)'"
  [ "$(sqlite3 "$home2/Logs/G4XYZ.LOG" "SELECT Callsign FROM LOG")" = "DL1ABC" ] || fail "the QSO in the log is gone"
  echo "PASS"
  exit 0
fi

# Inside the X server.
home=$3
err="$home/killed.err"
pid=
cleanup() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ]; then
    echo "--- what the program told on standard error:" >&2
    cat "$home"/*.err >&2 || true
  fi
}
trap cleanup EXIT

# The first start in an empty program folder, by an operator at the keyboard.
QT_QPA_PLATFORM=xcb QUORVANE_HOME="$home" "$binary" 2>"$err" &
pid=$!
# "FIRST TIME USER - Do you want to Make your first LOG" (a box titled with
# the program's name): Yes by its key, until the callsign box is up.
answer_yes() {
  local w
  for w in $(xdotool search --onlyvisible --name "^Quorvane$" 2>/dev/null); do
    xdotool windowfocus --sync "$w" 2>/dev/null && xdotool key y
  done
  xdotool search --onlyvisible --name "^CALLSIGN$" >/dev/null 2>&1
}
wait_for "the callsign box" answer_yes || fail "no callsign box after Yes"
box=$(xdotool search --onlyvisible --name "^CALLSIGN$" | head -1)
echo "the wizard asks for the callsign (window $box); the program is killed"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ -z "$(setting "$home" UserCall)" ] || fail "the killed start wrote a callsign"

# The next start offers the wizard again; it ends with the log loaded.
scripted_start "$home" "$home/second.err" "Yes|text:G4ABC"
grep -q "FIRST TIME USER" "$home/second.err" || fail "the wizard was not offered again"
! grep -q "No Log Database selected" "$home/second.err" || fail "the start ended without a log"
[ -f "$home/Logs/G4ABC.LOG" ] || fail "no log made"
[ "$(setting "$home" LogDBName)" = "G4ABC.LOG" ] || fail "LogDBName is '$(setting "$home" LogDBName)'"
[ "$(setting "$home" UserCall)" = "G4ABC" ] || fail "UserCall is '$(setting "$home" UserCall)'"
# And the start after that is an ordinary one.
scripted_start "$home" "$home/third.err" ""
! grep -q "FIRST TIME USER" "$home/third.err" || fail "the wizard came back once it was done"
echo "inside: PASS"
