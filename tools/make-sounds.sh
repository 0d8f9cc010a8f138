#!/usr/bin/env bash
# Builds tools/soundgen and regenerates the game's own sounds: data/se/*.wav,
# data/se/se.tsv, bgm/*.ogg and bgm/bgm.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$out/soundgen" tools/soundgen/soundgen.cpp $(pkg-config --cflags --libs vorbisenc vorbis ogg)
mkdir -p data/se bgm
"$out/soundgen" .
