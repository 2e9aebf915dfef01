# What the scripts that drive the real quorvane binary on an X display share:
# sourced after they set $binary and $limit (seconds any one wait may take).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls "$@" until it succeeds or the limit passes; names what was seen.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
  [ -n "$what" ] && echo "seen: $what"
  return 0
}

# The tools a script runs and the program it drives are there.
need_tools_and_binary() {
  local tool
  for tool in Xvfb xprop xdotool sqlite3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
  done
  [ -x "$binary" ] || fail "no program at $binary"
}

# Runs "$@" on an X server of its own (own_display.sh: a display number the
# server picks itself); the first argument is the screen, such as 1600x1000x24.
own_display() {
  "$(dirname "${BASH_SOURCE[0]}")/own_display.sh" "$@"
}

# The first start in the empty program folder $1, offscreen: the wizard makes
# the log of G4ABC and the settings file is written at the quit; what the
# program told goes to $2.
first_start() {
  QT_QPA_PLATFORM=offscreen QUORVANE_HOME="$1" QUORVANE_QUIT_AFTER_MS=0 \
    QUORVANE_PROMPT_ANSWERS="text:G4ABC|Yes|Yes|Yes" "$binary" 2>"$2" \
    || { cat "$2" >&2; fail "the first start failed"; }
}

# Outside the X server: a new program folder in $home, removed when the script
# ends, after the first start in it.
new_home_after_first_start() {
  need_tools_and_binary
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  first_start "$home" "$home/first.err"
}

# Inside the X server: the program folder $1, its log $log and $err for what
# the program tells on standard error. When the script ends, a program still
# running is stopped with the signal $2 (TERM unless named; KILL where a
# question may still be up) and a failed script shows what the program told.
inside_home() {
  home=$1
  log="$home/Logs/G4ABC.LOG"
  err="$home/run.err"
  pid=
  stop_signal=${2:-TERM}
  trap stop_program_on_exit EXIT
}

stop_program_on_exit() {
  local rc=$?
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -"$stop_signal" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ "$rc" -ne 0 ]; then
    echo "--- what the program told on standard error:" >&2
    cat "$err" >&2 || true
  fi
}

# Starts the program in $home on this X display, its process in $pid, with the
# further environment given as NAME=value arguments; waits until it is ready.
start_program() {
  env QT_QPA_PLATFORM=xcb QUORVANE_HOME="$home" QUORVANE_TIMING=1 "$@" "$binary" 2>"$err" &
  pid=$!
  program_ready() { grep -q "quorvane ready after" "$err"; }
  wait_for "the program is ready" program_ready || fail "the program did not get ready"
}

# The caption of the window that has the keyboard.
focused() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
frame_has_keyboard() { focused | grep -qiE "^quorvane +v.*G4ABC"; }

# The program takes the keyboard itself: no click, no Esc, typed straight away.
wait_frame_keyboard() {
  wait_for "the frame has the keyboard" frame_has_keyboard \
    || fail "the frame did not take the keyboard (it is with '$(focused)')"
}
