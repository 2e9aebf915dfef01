#!/usr/bin/env bash
# Commands started all at once, each on an X server of its own through the
# launcher given: each reaches a display, and no two share one. Three rounds of
# sixteen, as a loaded test run starts them.
#
#   displays_side_by_side.sh <launcher> [launcher args...]
#   e.g. displays_side_by_side.sh tests/support/desktop/own_display.sh 640x480x24
set -u
[ "$#" -gt 0 ] || { echo "usage: displays_side_by_side.sh <launcher> [launcher args...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for round in 1 2 3; do
  mkdir "$work/$round"
  pids=()
  for i in $(seq 16); do
    "$@" sh -c 'if xprop -root >/dev/null 2>&1; then echo "$DISPLAY"; else echo "unreachable $DISPLAY"; fi' \
      >"$work/$round/$i.out" 2>"$work/$round/$i.err" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p"; done
  for i in $(seq 16); do
    got=$(cat "$work/$round/$i.out")
    case "$got" in
      :[0-9]*) ;;
      *) echo "round $round, command $i: ${got:-no display} $(cat "$work/$round/$i.err")" >&2; failed=1 ;;
    esac
  done
  # Each started at once had a display of its own.
  shared=$(cat "$work/$round"/*.out | grep '^:' | sort | uniq -d | tr '\n' ' ')
  [ -z "$shared" ] || { echo "round $round: displays given twice: $shared" >&2; failed=1; }
done
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
