#!/bin/sh
# Builds the soak tool (Release) and lets the dodging bot play the game for a
# stretch of game time, reporting memory as it goes; the exit status is the
# tool's: 1 when memory grew once the game was warm, 2 on a wrong argument or
# a game that could not run, 3 when the game stopped on a data error, 4 when
# a stage never ended. Arguments go to the tool, e.g.
#   tools/soak.sh --minutes 30 --seed 7
#   tools/soak.sh --minutes 5 --stage 3      (peak memory in stage 3)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orvenna_soak -j"$(nproc)" >/dev/null
# The build folder links data/ and bgm/ beside the game.
cd "$build"
exec "$build/tools/orvenna_soak" "$@"
