#!/usr/bin/env bash
# What the window programs cost, beside three peers doing the same work: the floor (a bare
# SDL window presenting an unchanged picture of the same size 18.2 times a second, built
# here from bench/window/floor_window.cpp), the fresh floor (the same, but writing its 4:3
# area anew before each present, by the cheapest stores measured here, and sending only
# that area, as apply does: bench/window/fresh_floor_window.cpp) and DOSBox running
# bench/dos/cycle.asm. Each program runs alone on a fresh Xvfb (1920x1080, 24 bits, started
# with -noreset: without it DOSBox's second X connection is often refused) and is measured
# by bench/window/measure_window.cpp:
#
#   first_frame_ms  exec to the first screen grab showing the program's picture (the red
#                   noise of apply, the floor and the DOS program; info's page), found by
#                   the same polling for every program; the grabs stop there
#   cpu_percent     the running time of the program's threads over SECONDS, as the
#                   scheduler counts it in nanoseconds, once SETTLE seconds have passed
#                   since its first frame: the steady state, start-up left out
#   server_percent  the X server's share over the same span (receiving the frames)
#   total_percent   the two together: what a user pays
#   wakeups         how often a second the program went to sleep to wait, over the span
#   rss_mb, pss_mb  resident memory and its proportional share at the end
#
# In a window the programs run at their 960x720; "full" is full screen at 1920x1080: the
# window programs and the floor are given the whole screen as full screen does where no
# window manager runs, DOSBox runs with fullscreen=true at the desktop's resolution. DOSBox
# runs at its default cycles, with sound off, scaled with normal3x and aspect correction
# (the 960x720 of apply), and output=surface as the others draw on the processor.
#
# The programs run one after another, ROUNDS times. Each ratio is taken within one round;
# the summary gives each ratio's range over the rounds. The figures are for this machine.
#
#   bench/window_bench.sh [SECONDS [ROUNDS [SETTLE]]]   (10 s, 3 rounds, 3 s settle; the
#                                                        build in build/ or $BUILD)
#
# Needs the Debian packages xvfb dosbox nasm g++ libsdl2-dev libx11-dev libxext-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
seconds=${1:-10}
rounds=${2:-3}
settle=${3:-3}
work=$(mktemp -d)
xvfb_pid=

cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for binary in "$build/bin/apply" "$build/bin/info"; do
  [ -x "$binary" ] || { echo "window_bench: no $binary; build first (./run apply)" >&2; exit 1; }
done
for tool in Xvfb dosbox nasm g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done

g++ -std=c++20 -O2 -o "$work/measure_window" "$root/bench/window/measure_window.cpp" -lXext -lX11
# shellcheck disable=SC2046 # the flags are words
g++ -std=c++20 -O2 -o "$work/floor_window" "$root/bench/window/floor_window.cpp" \
  $(pkg-config --cflags --libs sdl2)
# shellcheck disable=SC2046 # the flags are words
g++ -std=c++20 -O2 -I"$root" -o "$work/fresh_floor_window" \
  "$root/bench/window/fresh_floor_window.cpp" "$root/host/shared/screen_area.cpp" \
  $(pkg-config --cflags --libs sdl2)
nasm -f bin -o "$work/cycle.com" "$root/bench/dos/cycle.asm"
dosbox_conf() {
  cat <<EOF
[sdl]
fullscreen=$1
fullresolution=desktop
output=surface
[render]
scaler=normal3x
aspect=true
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
mididevice=none
EOF
}
dosbox_conf false >"$work/dosbox-window.conf"
dosbox_conf true >"$work/dosbox-full.conf"
mkdir -p "$work/home"

# measure LABEL MEASURE_WINDOW_OPTIONS... -- PROGRAM ARGS...: one line of figures.
measure() {
  local label=$1
  shift
  exec 3>"$work/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 2>"$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  local display= i
  for i in $(seq 100); do
    display=$(cat "$work/display")
    [ -n "$display" ] && break
    sleep 0.05
  done
  [ -n "$display" ] || { echo "window_bench: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  local figures
  figures=$(cd "$work" && HOME="$work/home" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
    "$work/measure_window" --seconds "$seconds" --settle "$settle" --server "$xvfb_pid" "$@")
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  printf '%-18s %s\n' "$label" "$figures"
}

# The ratios of one round's lines ("ratio NAME FIGURE VALUE"), for the summary.
ratios() {
  awk '
    { for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[$1, kv[1]] = kv[2] } }
    END {
      n = split("apply/floor apply/fresh-floor fresh-floor/floor apply/dosbox info/floor " \
                "info/dosbox apply-full/floor-full apply-full/fresh-floor-full " \
                "fresh-floor-full/floor-full apply-full/dosbox-full", pairs, " ")
      m = split("cpu_percent server_percent total_percent wakeups first_frame_ms pss_mb rss_mb", f, " ")
      for (i = 1; i <= n; ++i) {
        split(pairs[i], ab, "/")
        for (j = 1; j <= m; ++j)
          if (v[ab[2], f[j]] > 0) printf "ratio %s %s %.3f\n", pairs[i], f[j], v[ab[1], f[j]] / v[ab[2], f[j]]
      }
    }' "$1"
}

all="$work/ratios"
: >"$all"
for round in $(seq "$rounds"); do
  echo "round $round of $rounds"
  results="$work/results"
  {
    measure floor --content red -- "$work/floor_window"
    measure fresh-floor --content red -- "$work/fresh_floor_window" --stores string
    measure apply --content red -- "$build/bin/apply"
    measure info --content any -- "$build/bin/info"
    measure dosbox --content red -- dosbox -conf "$work/dosbox-window.conf" "$work/cycle.com"
    measure floor-full --content red --resize 1920x1080 -- "$work/floor_window"
    measure fresh-floor-full --content red --resize 1920x1080 -- \
      "$work/fresh_floor_window" --stores string
    measure apply-full --content red --resize 1920x1080 -- "$build/bin/apply"
    measure dosbox-full --content red -- dosbox -conf "$work/dosbox-full.conf" "$work/cycle.com"
  } | tee "$results"
  ratios "$results" | tee -a "$all" | awk '
    $3 == "cpu_percent" { line[$2] = sprintf("  %-30s process %s", $2, $4) }
    $3 == "server_percent" { line[$2] = line[$2] ", X server " $4 }
    $3 == "total_percent" { line[$2] = line[$2] ", both " $4 }
    $3 == "wakeups" { line[$2] = line[$2] ", wakeups " $4 }
    $3 == "first_frame_ms" { line[$2] = line[$2] ", first frame " $4 }
    $3 == "pss_mb" { line[$2] = line[$2] ", pss " $4 }
    $3 == "rss_mb" { print line[$2] ", rss " $4 }'
done

echo "ranges over $rounds rounds (the lowest and highest of each round's ratio)"
awk '
  { key = $2 SUBSEP $3; if (!(key in lo)) { lo[key] = hi[key] = $4; if (!($2 in seen)) { seen[$2]; order[++n] = $2 } }
    if ($4 < lo[key]) lo[key] = $4; if ($4 > hi[key]) hi[key] = $4 }
  END {
    m = split("cpu_percent server_percent total_percent wakeups first_frame_ms pss_mb rss_mb", f, " ")
    split("process,X server,both,wakeups,first frame,pss,rss", title, ",")
    for (i = 1; i <= n; ++i) {
      line = sprintf("  %-30s", order[i])
      for (j = 1; j <= m; ++j)
        if ((order[i], f[j]) in lo)
          line = line sprintf(" %s %.2f-%.2f,", title[j], lo[order[i], f[j]], hi[order[i], f[j]])
      print substr(line, 1, length(line) - 1)
    }
  }' "$all"
