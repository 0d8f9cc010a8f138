#!/usr/bin/env bash
# Builds tools/scenerygen and redraws the stage scenery and HUD pictures
# under data/graph/ (stage*.jpg/png, stage1_ring.png, stageframe/window_*.png).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$out/scenerygen" tools/scenerygen/scenerygen.cpp \
  $(pkg-config --cflags --libs freetype2 libpng libjpeg)
mkdir -p data/graph/stageframe
"$out/scenerygen" .
