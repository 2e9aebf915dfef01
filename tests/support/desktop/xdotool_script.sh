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
