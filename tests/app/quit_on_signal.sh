#!/usr/bin/env bash
# The real quorvane binary ended by a plain kill (SIGTERM) while a question or
# a modal window is open, and by File, EXIT: each time the program ends with
# status 0 having done the whole quit (the settings file written, the QSO
# being typed left in the error log) and the log file alone, copied without
# the files SQLite keeps beside it, holds every QSO stored, and none of those
# files (-wal, -shm) is left.
#
#   quit_on_signal.sh <quorvane binary>
#
# The script starts its own X server (own_display) and runs itself inside
# it; keys are typed with xdotool where the keyboard is. Every wait polls with
# a generous limit, so a busy machine only makes it slower.
set -euo pipefail

binary=${1:?usage: quit_on_signal.sh <quorvane binary>}
limit=${QUORVANE_XDOTOOL_LIMIT_S:-120}   # seconds any one wait may take
. "$(dirname "$0")/../support/desktop/xdotool_script.sh"

if [ "${2:-}" != "--inside" ]; then
  need_tools_and_binary
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The first start in an empty program folder: the wizard makes the log of
  # G4ABC. Every case starts from a copy of it.
  mkdir "$work/first"
  first_start "$work/first" "$work/first.err"
  [ -f "$work/first/Logs/G4ABC.LOG" ] || fail "the first start made no log"
  own_display 1600x1000x24 "$0" "$binary" --inside "$work"
  exit $?
fi

# Inside the X server.
work=$3
pid=
err=
cleanup() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ] && [ -n "$err" ]; then
    echo "--- what the program told on standard error:" >&2
    cat "$err" >&2 || true
  fi
}
trap cleanup EXIT

# name | keys that open what is on the screen at the kill | the caption of that
# window ("" when nothing is open) | what the error log must hold afterwards |
# how the program is ended (TERM: kill; EXIT: File, EXIT and Enter on the quit
# question) | the QSO stored first ("": none, the log only read: the search
# page looks the typed call up in it)
cases=(
  "a message box over the entry window|type:dl2abc key:Return key:alt+e|^QSO NOT SAVED\$|QSO not saved: DL2ABC|TERM|DL1ABC"
  "a message box over the entry window, nothing stored yet|type:dl2abc key:Return key:alt+e|^QSO NOT SAVED\$|QSO not saved: DL2ABC|TERM|"
  "the modal options dialog|key:alt+o key:g|^Options and Settings\$||TERM|DL1ABC"
  "a QSO being typed, nothing else open|type:dl3abc||QSO not saved: DL3ABC|TERM|DL1ABC"
  "File, EXIT||||EXIT|DL1ABC"
)

press() {
  local step
  for step in $1; do
    case $step in
      type:*) xdotool type --delay 50 "${step#type:}" ;;
      key:*) xdotool key "${step#key:}" ;;
    esac
    sleep 0.3
  done
}

for row in "${cases[@]}"; do
  IFS='|' read -r name keys caption logged how first <<<"$row"
  echo "=== $name"
  home="$work/case$RANDOM"
  cp -a "$work/first" "$home"
  log="$home/Logs/G4ABC.LOG"
  err="$home/run.err"
  QT_QPA_PLATFORM=xcb QUORVANE_HOME="$home" QUORVANE_TIMING=1 "$binary" 2>"$err" &
  pid=$!
  ready() { grep -q "quorvane ready after" "$err"; }
  wait_for "the program is ready" ready || fail "$name: the program did not get ready"
  has_keyboard() { xdotool getwindowfocus getwindowname 2>/dev/null | grep -qiE "^quorvane +v.*G4ABC"; }
  wait_for "" has_keyboard || fail "$name: the frame did not take the keyboard"

  # One QSO stored, as in the entry window test: it lands in the write-ahead
  # log beside the file while the program runs.
  if [ -n "$first" ]; then
    xdotool type --delay 50 "${first,,}"
    xdotool key Return
    xdotool key Return Return Return
    xdotool key alt+e
    stored() { [ "$(sqlite3 "$log" "SELECT group_concat(Callsign) FROM LOG")" = "$first" ]; }
    wait_for "" stored || fail "$name: $first was not stored"
    wait_for "" has_keyboard || fail "$name: the frame did not take the keyboard back"
  fi

  press "$keys"
  if [ -n "$caption" ]; then
    shown() { xdotool search --onlyvisible --name "$caption" >/dev/null 2>&1; }
    wait_for "'$caption' on the screen" shown || fail "$name: no window '$caption'"
  fi
  touch -d '2 days ago' "$home/Quorvane.ini"
  if [ "$how" = TERM ]; then
    kill -TERM "$pid"
  else
    press "key:alt+f key:x"
    asked() { xdotool search --onlyvisible --name "^END QUORVANE SESSION\$" >/dev/null 2>&1; }
    wait_for "the quit question" asked || fail "$name: no quit question"
    press "key:Return"
  fi
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for "the program ended" ended || fail "$name: the program did not end"
  rc=0
  wait "$pid" || rc=$?
  pid=
  [ "$rc" -eq 0 ] || fail "$name: the program ended with status $rc"
  [ -n "$(find "$home/Quorvane.ini" -newermt '-1 hour')" ] || fail "$name: the settings file was not written"
  if [ -n "$logged" ]; then
    grep -aq "$logged" "$home/Errorlog.txt" 2>/dev/null || fail "$name: the error log lacks '$logged'"
  fi
  # The log file alone, as one copies it to another machine.
  mkdir "$home/copy"
  cp "$log" "$home/copy/G4ABC.LOG"
  rows=$(sqlite3 "$home/copy/G4ABC.LOG" "SELECT group_concat(Callsign) FROM LOG")
  [ "$rows" = "$first" ] || fail "$name: the log file alone holds '$rows', not '$first'"
  # Nothing of SQLite's is left beside it, not even an empty write-ahead log
  # or its index: a file the program still held would leave them.
  for side in -wal -shm; do
    [ ! -e "$log$side" ] || fail "$name: $(basename "$log$side") of $(stat -c %s "$log$side") bytes is left beside the log"
  done
  # Nor beside the award registers or any other database of the program.
  left=$(find "$home" -name '*-wal' -o -name '*-shm')
  [ -z "$left" ] || fail "$name: write-ahead logs left: $left"
  echo "ok: $name"
done
echo "PASS"
