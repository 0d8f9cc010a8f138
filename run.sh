#!/usr/bin/env bash
# Builds Orvenna in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DORVENNA_TESTS=OFF -DORVENNA_BENCH=OFF > /dev/null
cmake --build build/release --parallel "$(nproc)" --target orvenna
exec build/release/orvenna
