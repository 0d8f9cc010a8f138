#!/bin/sh
# Builds the boss-fight tool (Release) and has the seeded bot fight the three
# bosses with every ship and weapon, at full power with Shot held, over a few
# seeds; prints the seconds each phase lasted, fewest, mean and most over the
# seeds, as a Markdown table. Arguments:
#   tools/bossfight.sh [DIFFICULTY [SEEDS...]]   (default: 0, Easy; seeds 1 2 3)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
difficulty=${1:-0}
[ $# -gt 0 ] && shift
seeds=${*:-1 2 3}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orvenna_bossfight --parallel 3 >/dev/null
# The build folder links data/ beside the game.
cd "$build"
for config in "0 0 Vireth/Shield" "0 1 Vireth/Laser" "1 2 Mikoto/Galm" "1 3 Mikoto/El" "1 4 Mikoto/Kongou"; do
  set -- $config
  for seed in $seeds; do
    # A run that fails still gives the phases it finished.
    status=0
    out=$("$build/tools/orvenna_bossfight" --ship "$1" --weapon "$2" --difficulty "$difficulty" --seed "$seed") ||
      status=$?
    printf '%s\n' "$out" | sed "s|^|$3 |"
    [ "$status" -eq 0 ] || echo "$3 seed $seed: the run ended with status $status"
  done
done | awk '
  $2 == "stage" && $6 == "frames" {
    key = $1 " " $3 " " $5; s = $7 / 60
    if (!(key in n)) { order[++keys] = key; lo[key] = s; hi[key] = s }
    n[key]++; sum[key] += s
    if (s < lo[key]) lo[key] = s
    if (s > hi[key]) hi[key] = s
    if ($8 == "unfinished") open[key] = 1
    next
  }
  { print "note: " $0 > "/dev/stderr" }
  END {
    split("Warden Leviathan Gardener", boss, " ")
    print "| boss | ship and weapon | phase | fewest s | mean s | most s |"
    print "|---|---|---|---|---|---|"
    for (i = 1; i <= keys; i++) {
      split(order[i], k, " ")
      printf "| %s | %s | %d | %.1f | %.1f | %.1f%s |\n", boss[k[2]], k[1], k[3], lo[order[i]],
        sum[order[i]] / n[order[i]], hi[order[i]], (order[i] in open) ? " (unfinished)" : ""
    }
  }'
