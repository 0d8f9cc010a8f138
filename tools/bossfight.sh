#!/bin/sh
# Builds the boss-fight tool (Release) and has the seeded bot fight the three
# bosses with every ship and weapon, with Shot held, at each power given, over
# a few seeds, three fights at a time; prints the seconds each phase lasted at
# each power, mean (fewest–most) over the ships, weapons and seeds, as a
# Markdown table. Each run's own lines (power, ship/weapon, seed, then what
# the tool printed) are kept in build/release/bossfight-runs.txt. Arguments:
#   tools/bossfight.sh [--power "N..."] [DIFFICULTY [SEEDS...]]
#   (default: powers 0 50 100 250; 0, Easy; seeds 1 2)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
powers="0 50 100 250"
if [ "${1:-}" = "--power" ]; then
  [ $# -ge 2 ] || { echo "usage: tools/bossfight.sh [--power \"N...\"] [DIFFICULTY [SEEDS...]]" >&2; exit 2; }
  powers=$2
  shift 2
fi
difficulty=${1:-0}
[ $# -gt 0 ] && shift
seeds=${*:-1 2}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orvenna_bossfight --parallel 3 >/dev/null
# The build folder links data/ beside the game.
cd "$build"
# shellcheck disable=SC2016 # each fight's own shell expands its arguments
for power in $powers; do
  for config in "0 0 Vireth/Shield" "0 1 Vireth/Laser" "1 2 Mikoto/Galm" "1 3 Mikoto/El" "1 4 Mikoto/Kongou"; do
    for seed in $seeds; do
      echo "$power $config $seed $difficulty"
    done
  done
done | xargs -P 3 -L 1 sh -c '
  # A run that fails still gives the phases it finished.
  out=$("$0" --power "$1" --ship "$2" --weapon "$3" --seed "$5" --difficulty "$6") ||
    echo "$4 at power $1, seed $5: the run ended with status $?" >&2
  printf "%s\n" "$out" | sed "s|^|$1 $4 $5 |"' "$build/tools/orvenna_bossfight" >"$build/bossfight-runs.txt"
awk -v powers="$powers" '
  $4 == "stage" && $8 == "frames" {
    key = $5 " " $7; column = key " " $1; s = $9 / 60
    if (!(column in n)) { lo[column] = s; hi[column] = s }
    n[column]++; sum[column] += s
    if (s < lo[column]) lo[column] = s
    if (s > hi[column]) hi[column] = s
    if ($10 == "unfinished") open[column] = 1
    next
  }
  { print "note: " $0 > "/dev/stderr" }
  END {
    split("Warden Leviathan Gardener", boss, " ")
    count = split(powers, power, " ")
    header = "| boss | phase |"; rule = "| --- | ---: |"
    for (p = 1; p <= count; p++) { header = header " power " power[p] " |"; rule = rule " ---: |" }
    print header; print rule
    for (stage = 1; stage <= 3; stage++) for (phase = 1; ; phase++) {
      key = stage " " phase; found = 0
      line = sprintf("| %s | %d |", boss[stage], phase)
      for (p = 1; p <= count; p++) {
        column = key " " power[p]
        if (!(column in n)) { line = line " – |"; continue }
        found = 1
        line = line sprintf(" %.1f (%.1f–%.1f)%s |", sum[column] / n[column], lo[column], hi[column],
          (column in open) ? " unfinished" : "")
      }
      if (!found) break
      print line
    }
  }' "$build/bossfight-runs.txt"
