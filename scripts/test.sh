#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build=${QUORVANE_BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Most tests wait (on a window manager, a peer, a timer) more than they
# compute, so twice as many run as there are cores. QUORVANE_TEST_JOBS sets the
# number itself.
cores=${QUORVANE_JOBS:-$(nproc)}
jobs=${QUORVANE_TEST_JOBS:-$((2 * cores))}
# The gate's shards and the reachability runs (each on a desktop of its own)
# mostly wait on the window manager and the program's placing: they take all
# the jobs but one, which runs the tests that compute beside them. Without the
# shards filling every job, a two-core run keeps both cores busy.
desktops=$((jobs > 1 ? jobs - 1 : 1))
mkdir -p Testing
printf '{"version":{"major":1,"minor":0},"local":[{"desktops":[{"id":"0","slots":%d}]}]}\n' "$desktops" \
  >Testing/desktops.json
status=0
# A test that fails is run once more, so that one late event on a loaded
# machine does not fail the whole run; every test that failed a first time is
# named below all the same, with why, so that no intermittent fault goes unseen.
ctest --output-on-failure --parallel "$jobs" --timeout 600 --resource-spec-file Testing/desktops.json \
  --repeat until-pass:2 "$@" || status=$?
awk '
  / Testing: / { name = substr($0, index($0, "Testing: ") + 9) }
  /^Test Failed\./ && name != "" { failed[name] = 1 }
  END { for (n in failed) print n }
' Testing/Temporary/LastTest.log 2>/dev/null | sort >Testing/Temporary/FailedOnce.log || true
if [ -s Testing/Temporary/FailedOnce.log ]; then
  echo
  echo "Tests that failed on a first run (a second run decided):"
  sed 's/^/   /' Testing/Temporary/FailedOnce.log
fi
# A failure's cause printed again last, where a log cut to its tail still
# shows it: each failed test's failing lines, from ctest's own log.
if [ "$status" -ne 0 ] && [ -s Testing/Temporary/LastTestsFailed.log ]; then
  echo
  echo "Why the failed tests failed:"
  cut -d: -f2- Testing/Temporary/LastTestsFailed.log | while read -r name; do
    echo "== $name"
    awk -v name="$name" '
      $0 ~ "Testing: " && index($0, "Testing: " name) && substr($0, index($0, "Testing: ") + 9) == name { inside = 1; next }
      inside && index($0, "\"" name "\" end time") == 1 { exit }
      inside && /: Failure$/ { more = 12 }
      inside && (more-- > 0 || /FAILED|[Tt]imed? ?out|Killed|Segmentation|Aborted|terminate called/) { print "   " $0 }
    ' Testing/Temporary/LastTest.log | tail -n 40
  done
fi
exit "$status"
