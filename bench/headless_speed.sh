#!/usr/bin/env bash
# How fast the headless runner runs the programs, as a multiple of real time: the virtual
# clock passes as fast as the programs' work allows, where a PC (or DOSBox, which cannot
# skip ahead) takes the time itself.
#
#   apply  waiting on its form (its palette cycling at every tick) for WAIT_TICKS ticks
#          of virtual time: virtual seconds per real second
#   info   TURNS page turns, through all its pages and back, each tapped and then waited
#          out (a turn lasts 32 ticks): turns per real second, and virtual seconds per
#          real second
#
# Each is run ROUNDS times; the range over the rounds is printed. The figures are for
# this machine.
#
#   bench/headless_speed.sh [ROUNDS [WAIT_TICKS [TURNS]]]   (3 rounds, 655360 ticks,
#                                                            280 turns; the build in
#                                                            build/ or $BUILD)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
rounds=${1:-3}
wait_ticks=${2:-655360}
turns=${3:-280}
headless="$build/bin/headless"
[ -x "$headless" ] || { echo "headless_speed: no $headless; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readonly ticks_per_second=18.2065  # 1193182 / 65536
readonly max_wait=65536
readonly turn_ticks=32
readonly pages=8

# apply: waits of at most an hour each, then closed.
left=$wait_ticks
while [ "$left" -gt 0 ]; do
  step=$((left < max_wait ? left : max_wait))
  echo "wait $step"
  left=$((left - step))
done >"$work/apply.txt"
echo close >>"$work/apply.txt"

# info: forward to the last page and back again, as often as it takes; every tap turns.
for ((i = 0; i < turns; ++i)); do
  if (((i / (pages - 1)) % 2 == 0)); then echo "key Right"; else echo "key Left"; fi
  echo "wait $turn_ticks"
done >"$work/info.txt"
echo close >>"$work/info.txt"
# Its virtual time: each tap holds its key 2 ticks before the wait.
info_ticks=$((turns * (turn_ticks + 2)))

# Wall seconds of one headless run of PROGRAM with SCRIPT.
run_seconds() {
  local start end
  start=$(date +%s%N)
  (cd "$work" && "$headless" "$1" --script "$2" --dir "$work" >/dev/null)
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }'
}

results="$work/results"
: >"$results"
for round in $(seq "$rounds"); do
  apply_seconds=$(run_seconds apply "$work/apply.txt")
  info_seconds=$(run_seconds info "$work/info.txt")
  awk -v r="$round" -v as="$apply_seconds" -v is="$info_seconds" -v at="$wait_ticks" \
    -v it="$info_ticks" -v turns="$turns" -v hz="$ticks_per_second" 'BEGIN {
      printf "round %d: apply %.0fx real time (%.3f s); info %.1f turns a second, %.0fx real time (%.3f s)\n", \
        r, at / hz / as, as, turns / is, it / hz / is, is
      printf "apply_x %.1f\ninfo_turns %.2f\ninfo_x %.1f\n", at / hz / as, turns / is, it / hz / is > "/dev/stderr"
    }' 2>>"$results"
done
awk '
  { if (!($1 in lo)) { lo[$1] = hi[$1] = $2 } if ($2 < lo[$1]) lo[$1] = $2; if ($2 > hi[$1]) hi[$1] = $2 }
  END {
    printf "ranges over %d rounds: apply %.0f-%.0fx real time; info %.1f-%.1f turns a second, %.0f-%.0fx real time\n", \
      NR / 3, lo["apply_x"], hi["apply_x"], lo["info_turns"], hi["info_turns"], lo["info_x"], hi["info_x"]
  }' "$results"
