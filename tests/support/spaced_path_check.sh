#!/usr/bin/env bash
# The suite runs from a checkout whose path holds spaces: the test
# environment, set up from such a folder as test.sh sets it up, lets a
# sanitized test program start and pass a test (an option string naming a
# path there would stop it before its first test).
# Usage: spaced_path_check.sh SOURCE_DIR TEST_PROGRAM GTEST_FILTER
set -euo pipefail
source_dir=$1 program=$2 filter=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/a folder with spaces"
spaced="$scratch/a folder with spaces/clone one"
ln -s "$source_dir" "$spaced"
cd "$spaced"
. tests/support/test_environment.sh
cd "$scratch/a folder with spaces"
if ! output=$("$program" --gtest_brief=1 --gtest_filter="$filter" 2>&1) || [[ $output != *"[  PASSED  ] 1 test."* ]]; then
  printf '%s\n' "$output"
  echo "the test program did not pass $filter with the test environment set up in \"$spaced\"" >&2
  exit 1
fi
