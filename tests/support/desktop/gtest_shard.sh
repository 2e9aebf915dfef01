#!/usr/bin/env bash
# Runs one shard of a GoogleTest program's tests in one process on the current
# display (the program decides itself when a test needs a new program start).
#
#   gtest_shard.sh <test program> <gtest filter> <shard index> <shard count>
#
# A test that ends the process (a crash) or is still running after
# QV_SHARD_TEST_TIMEOUT seconds (300) counts as failed, and the shard's tests
# after it run on in a new process: one broken window does not take the
# shard's other rows with it. Fails when any test of the shard fails, and
# names those tests at the end.
set -u
program=$1
filter=$2
index=$3
count=$4
limit=${QV_SHARD_TEST_TIMEOUT:-300}

tests=()
suite=""
while IFS= read -r line; do
  line=${line%%#*}
  if [[ $line != " "* ]]; then
    suite=${line//[[:space:]]/}
  else
    tests+=("$suite${line//[[:space:]]/}")
  fi
done < <("$program" --gtest_list_tests "--gtest_filter=$filter")

pending=()
for ((i = index; i < ${#tests[@]}; i += count)); do
  pending+=("${tests[$i]}")
done
ran=${#pending[@]}
[ "$ran" -gt 0 ] || { echo "gtest_shard: no test matches $filter" >&2; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null' EXIT
failed=()
runs=0
while [ ${#pending[@]} -gt 0 ]; do
  runs=$((runs + 1))
  list=$(IFS=:; echo "${pending[*]}")
  "$program" "--gtest_filter=$list" >"$out" 2>&1 &
  pid=$!
  # The test running now, and since when: a test past the limit is ended.
  started=0
  since=$SECONDS
  hung=""
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    now=$(grep -c '^\[ RUN      \]' "$out")
    if [ "$now" != "$started" ]; then
      started=$now
      since=$SECONDS
    elif [ $((SECONDS - since)) -gt "$limit" ]; then
      hung=1
      kill -TERM "$pid" 2>/dev/null
      sleep 10
      kill -KILL "$pid" 2>/dev/null
      break
    fi
  done
  wait "$pid" 2>/dev/null
  pid=""
  cat "$out"
  # Each test's end as GoogleTest wrote it, in the order the tests ran: the
  # one that started and never ended took the process with it.
  declare -A ended=()
  current=""
  broke=""
  while IFS= read -r line; do
    case $line in
      "[ RUN      ] "*) current=${line#"[ RUN      ] "} ;;
      "[       OK ] "* | "[  FAILED  ] "* | "[  SKIPPED ] "*)
        if [ -n "$current" ] && [[ ${line:13} == "$current"* ]]; then
          [[ $line == "[  FAILED  ] "* ]] && failed+=("$current")
          ended[$current]=1
          current=""
        fi ;;
    esac
  done <"$out"
  if [ -n "$current" ]; then
    broke=$current
    failed+=("$current")
    ended[$current]=1
    if [ -n "$hung" ]; then
      echo "gtest_shard: $current still running after ${limit} s: ended"
    else
      echo "gtest_shard: $current ended the process"
    fi
  fi
  rest=()
  for name in "${pending[@]}"; do
    [ -z "${ended[$name]:-}" ] && rest+=("$name")
  done
  unset ended
  if [ ${#rest[@]} -eq ${#pending[@]} ]; then
    # Nothing ran: the program does not start its tests at all.
    echo "gtest_shard: the test program ran none of its tests" >&2
    failed+=("${rest[@]}")
    break
  fi
  if [ -z "$broke" ] && [ ${#rest[@]} -gt 0 ]; then
    # GoogleTest ended without running them: say so, do not loop.
    echo "gtest_shard: ${#rest[@]} tests were not run" >&2
    failed+=("${rest[@]}")
    break
  fi
  pending=("${rest[@]}")
done
echo "gtest_shard: $ran tests of ${#tests[@]} (shard $index of $count) in $runs runs of the program, ${#failed[@]} failed"
for name in "${failed[@]}"; do echo "FAILED: $name"; done
[ ${#failed[@]} -eq 0 ]
