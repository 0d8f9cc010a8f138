#!/usr/bin/env bash
# Builds Orvenna in Release with its benchmarks and runs every one of them, each
# with repetitions, printing the medians as Markdown ready to paste into
# BENCHMARKS.md: the machine, world update per frame, sprites per frame through
# our renderer and SDL's, start-up time to the title, bullet sprites, and peak
# memory in stage 3 and the longest frame of play in each stage from the soak
# tool. Benchmarks that need a window run under xvfb-run when there is no
# display. Full logs stay in $BUILD_DIR/bench-logs.
#
# Environment: REPETITIONS (5), SOAK_MINUTES (3), BUILD_DIR (build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${REPETITIONS:-5}
soak_minutes=${SOAK_MINUTES:-3}
build=${BUILD_DIR:-build/bench}

logs=$build/bench-logs
mkdir -p "$logs"
rm -f "$logs"/*
tools/install-deps.sh test >&2
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVENNA_TESTS=OFF -DORVENNA_BENCH=ON &&
       cmake --build "$build" --parallel "$(nproc)" --target orvenna_bench; } > "$logs/build.log" 2>&1; then
  tail -n 30 "$logs/build.log" >&2
  echo "the Release build with benchmarks failed (is libbenchmark-dev installed?): see $logs/build.log" >&2
  exit 1
fi

# No sound card here: the dummy driver keeps start-up the same from run to run.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
on_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1024x768x24" "$@"; fi
}

# run NAME FILTER [OPTION...]: the matching benchmarks, aggregates only, CSV beside the log.
run() {
  local name=$1 filter=$2
  shift 2
  if ! on_display "$build/bench/orvenna_bench" --benchmark_filter="$filter" "$@" \
      --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
      --benchmark_out="$logs/$name.csv" --benchmark_out_format=csv > "$logs/$name.log" 2>&1; then
    echo "**$name failed**: see $logs/$name.log"
    return 1
  fi
  if grep -q ',true,"' "$logs/$name.csv"; then
    echo "**$name reported an error**:"
    grep ',true,"' "$logs/$name.csv" | cut -d, -f1,10
    return 1
  fi
}

# medians NAME MODE: the median rows of a run as a Markdown table.
medians() {
  awk -F, -v mode="$2" '
    function col(name) { return $(column[name]) }
    function ms(value, unit) { return unit == "us" ? value / 1000 : unit == "ns" ? value / 1e6 : unit == "s" ? value * 1000 : value }
    /^name,/ {
      for (i = 1; i <= NF; ++i) { key = $i; gsub(/"/, "", key); column[key] = i }
      if (mode == "world") {
        print "| enemy bullets | scenario | CPU time per frame (median) | per bullet | allocations per frame | player shots |"
        print "| ---: | --- | ---: | ---: | ---: | ---: |"
      } else if (mode == "render") {
        print "| renderer | sprites | frames per second (median) | CPU ms per frame |"
        print "| --- | ---: | ---: | ---: |"
      } else if (mode == "startup") {
        print "| to the title (median) | window | archives | input | graphics | sound | settings | scripts | enemies | title |"
        print "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"
      } else {
        print "| benchmark | CPU time per frame (median) | sprites per second |"
        print "| --- | ---: | ---: |"
      }
      next
    }
    !/_median"/ { next }
    {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/^BM_/, "", name)
      # Wall time where the benchmark times by it (the renderers, start-up), else
      # the CPU time of the thread, which other work on a busy machine disturbs less.
      t = ms(col(mode == "world" || mode == "sprites" ? "cpu_time" : "real_time"), col("time_unit"))
      if (mode == "world") {
        split(name, part, "/"); sub(/.*:/, "", part[2]); sub(/.*:/, "", part[3])
        look = part[3] == 0 ? "rain" : part[3] == 1 ? "rain under 11 bomb circles" : \
               part[3] == 2 ? "rain with lasers cut by a beam" : "rain with 100 scripted enemies"
        printf "| %s | %s | %.3f ms | %.1f ns | %.1f | %.0f |\n", part[2], look, t, col("per_bullet") * 1e9, col("allocs"),
               col("player_shots")
      } else if (mode == "render") {
        split(name, part, "/")
        printf "| %s | %s | %.1f | %.2f |\n", part[1] == "OurRenderer" ? "ours" : "SDL_Renderer", part[2], col("fps"), col("cpu_ms")
      } else if (mode == "startup") {
        printf "| %.0f ms | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f |\n", t, col("window_ms"), col("archives_ms"), col("input_ms"),
               col("graphics_ms"), col("sound_ms"), col("settings_ms"), col("scripts_ms"), col("enemies_ms"), col("title_ms")
      } else {
        printf "| %s | %.3f ms | %.3g |\n", name, t, col("items_per_second")
      }
    }' "$logs/$1.csv"
}

status=0
load=$(cut -d' ' -f1-3 /proc/loadavg)
peak=""
# The detailed tables, printed after the summary.
{
echo
echo "### World update per frame"
echo
if run world 'BM_StageUpdate/'; then medians world world; else status=1; fi

echo
echo "### Sprites per frame: our renderer against SDL's, same run"
echo
# The two renderers' runs interleaved at random, so that a change in the load on
# a shared machine falls on both alike.
if run render 'OurRenderer|SdlRenderer' --benchmark_enable_random_interleaving=true; then
  medians render render | { read -r head; read -r rule; echo "$head"; echo "$rule"; sort -t'|' -k2,2 -k3,3n; }
  echo
  echo '```'
  sed -n '/^median of the runs/,/^sprites per frame at 60 fps/p' "$logs/render.log"
  echo '```'
else
  status=1
fi

echo
echo "### Start-up time to the title"
echo
if run startup 'BM_StartupToTitle'; then medians startup startup; else status=1; fi

echo
echo "### Bullet sprites (update and draw, headless kit)"
echo
if run sprites 'BM_BulletSprites|BM_SpritesetFrame'; then medians sprites sprites; else status=1; fi

echo
echo "### Peak memory in stage 3"
echo
# On the real window, so that the textures the stage loads are counted.
if on_display bash tools/soak.sh --window --stage 3 --minutes "$soak_minutes" > "$logs/soak.log" 2>&1; then
  peak=$(grep -o 'VmHWM[^0-9]*[0-9]*' "$logs/soak.log" | grep -o '[0-9]*$' | sort -n | tail -n 1 || true)
  if [ -n "$peak" ]; then
    echo "- peak RSS (VmHWM) over $soak_minutes minutes of stage 3, real window: $peak kB ($((peak / 1024)) MiB)"
  else
    echo "**the soak tool printed no VmHWM**: see $logs/soak.log"
    status=1
  fi
else
  echo "**the soak run failed**: see $logs/soak.log"
  status=1
fi

echo
echo "### Longest frame of play, each stage, real window"
echo
# Each stage from its set-up, played by the soak's bot on the real window, its
# frames run back to back: the longest wall-clock time of one frame of play
# (update, drawing, showing). Every run is a fresh process, so each stage's
# first frames meet the driver cold, as a player's do.
echo "| stage | runs | longest frame of play, each run | frames over 20 ms, each run |"
echo "| ---: | ---: | --- | --- |"
for stage in 1 2 3; do
  longest=() over=()
  for run in $(seq "$repetitions"); do
    if on_display bash tools/soak.sh --window --stage "$stage" --minutes 1 --lapses 0 \
        > "$logs/frames-$stage-$run.log" 2>&1; then
      line=$(grep "longest frame of play in stage $stage:" "$logs/frames-$stage-$run.log" || true)
      longest+=("$(echo "$line" | grep -oE '[0-9.]+ ms' | head -n 1)")
      over+=("$(echo "$line" | grep -oE '[0-9]+ of [0-9]+ frames' | head -n 1)")
    else
      longest+=("failed") over+=("-")
      status=1
    fi
  done
  (IFS=,; echo "| $stage | $repetitions | ${longest[*]} | ${over[*]} |" | sed 's/,/, /g')
done
} > "$logs/figures.md"

# median_ms FILE NAME-PATTERN DECIMALS COLUMN: the median of the first matching row
# in ms, of wall time (COLUMN 3) or CPU time (4).
median_ms() {
  [ -f "$1" ] || { printf "?"; return; }
  awk -F, -v pattern="$2" -v format="%.$3f" -v column="$4" '$1 ~ pattern && /_median"/ && !found {
      t = $column; u = $5; found = 1; printf format, u == "us" ? t / 1000 : u == "ns" ? t / 1e6 : u == "s" ? t * 1000 : t }
    END { if (!found) printf "?" }' "$1"
}
world_ms() { median_ms "$logs/world.csv" "bullets:$1/scenario:0_" 3 4; }

llvm=$(ldd /usr/lib/*/dri/swrast_dri.so 2>/dev/null | grep -oE 'libLLVM-[0-9]+' | head -n 1 || true)
echo "### Machine"
echo
echo "- date: $(date -u +%Y-%m-%d), $repetitions repetitions of each benchmark, medians"
echo "- nproc: $(nproc); CPU: $(grep -m 1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'); memory: $(free -h | awk '/^Mem:/ {print $2}')"
echo "- Mesa $(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null || echo '?') (llvmpipe on ${llvm:-LLVM ?}), $(dpkg-query -W -f='Xvfb ${Version}' xvfb 2>/dev/null || echo 'no Xvfb'), SDL $(dpkg-query -W -f='${Version}' libsdl2-2.0-0 2>/dev/null || echo '?')"
echo "- load average at the start: $load; at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "### Summary"
echo
echo "- world update per frame (CPU time), rain of enemy bullets: 500: $(world_ms 500) ms; 5,000: $(world_ms 5000) ms; 20,000: $(world_ms 20000) ms"
echo "- $(grep -m 1 '^sprites per frame at 60 fps' "$logs/render.log" 2>/dev/null || echo 'sprites per frame at 60 fps: not measured')"
echo "- start-up time to the title: $(median_ms "$logs/startup.csv" StartupToTitle 0 3) ms"
if [ -n "$peak" ]; then echo "- peak memory in stage 3: $((peak / 1024)) MiB"; else echo "- peak memory in stage 3: not measured"; fi
cat "$logs/figures.md"
exit $status
