#!/usr/bin/env bash
# Runs one shard of a GoogleTest program's tests, each test in a process of its
# own (as a new program start is), one after another on the current display.
#
#   gtest_shard.sh <test program> <gtest filter> <shard index> <shard count>
#
# A test still running after QV_SHARD_TEST_TIMEOUT seconds (300) is ended and
# counts as failed: one hung window does not take the shard's other rows with it.
# Fails when any test of the shard fails, and names those tests at the end.
set -u
program=$1
filter=$2
index=$3
count=$4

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

failed=()
ran=0
for ((i = index; i < ${#tests[@]}; i += count)); do
  name=${tests[$i]}
  ran=$((ran + 1))
  if ! timeout -k 10 "${QV_SHARD_TEST_TIMEOUT:-300}" "$program" "--gtest_filter=$name"; then
    failed+=("$name")
  fi
done
echo "gtest_shard: $ran tests of ${#tests[@]} (shard $index of $count), ${#failed[@]} failed"
for name in "${failed[@]}"; do echo "FAILED: $name"; done
[ "$ran" -gt 0 ] || { echo "gtest_shard: no test matches $filter" >&2; exit 1; }
[ ${#failed[@]} -eq 0 ]
