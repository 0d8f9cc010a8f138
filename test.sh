#!/usr/bin/env bash
# Builds Orvenna with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: the headless ones and, under Xvfb, those with a real window.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DORVENNA_SANITIZE=ON > /dev/null
cmake --build build/test --parallel "$(nproc)"
. tests/support/test_environment.sh
cd build/test
# -noreset: an X server resets itself whenever its last client leaves, and a
# window test that connects during that reset finds no server (SDL then falls
# back to a video driver with no window on the display at all).
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --output-on-failure --parallel "$(nproc)" "$@"
