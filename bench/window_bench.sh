#!/usr/bin/env bash
# What the window programs cost, beside DOSBox doing the same work: each program alone on a
# fresh Xvfb (1920x1080, 24 bits, started with -noreset: without it DOSBox's second X
# connection is often refused), measured by bench/window/measure_window.cpp:
#
#   first_any_ms    exec to the first screen grab with anything but black
#   first_frame_ms  exec to the first grab showing the program's picture (apply's and the
#                   DOS program's red noise; info's page)
#   cpu_percent     utime + stime of the process over the run, start-up included
#   steady_percent  the same from 2 s on
#   rss_mb          resident memory at the end
#   server_percent  the X server's own share over the run (receiving the frames)
#
# DOSBox runs bench/dos/cycle.asm (mode 13h noise, palette entries 1..127 rotated at each
# timer tick, waiting on a key), assembled with nasm, at its default cycles, with sound off
# and scaled to a 960x720 window (normal3x and aspect correction), the window size apply
# and info open with. The programs run one after another, ROUNDS times; the figures are
# for this machine only and each ratio is within one round.
#
#   bench/window_bench.sh [SECONDS [ROUNDS]]   (10 s, 3 rounds; the build in build/ or $BUILD)
#
# Needs the Debian packages xvfb dosbox nasm g++ libx11-dev libxext-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
seconds=${1:-10}
rounds=${2:-3}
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
for tool in Xvfb dosbox nasm g++; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing" >&2; exit 1; }
done

g++ -std=c++20 -O2 -o "$work/measure_window" "$root/bench/window/measure_window.cpp" -lXext -lX11
nasm -f bin -o "$work/cycle.com" "$root/bench/dos/cycle.asm"
cat >"$work/dosbox.conf" <<'EOF'
[sdl]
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
mkdir -p "$work/home"

# utime + stime of a process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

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
  local before after ticks figures
  before=$(cpu_ticks "$xvfb_pid")
  ticks=$(getconf CLK_TCK)
  figures=$(cd "$work" && HOME="$work/home" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
    "$work/measure_window" --seconds "$seconds" "$@" 2>/dev/null)
  after=$(cpu_ticks "$xvfb_pid")
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  printf '%-22s %s server_percent=%s\n' "$label" "$figures" \
    "$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')"
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds"
  results="$work/results"
  {
    measure dosbox --content red -- dosbox -conf "$work/dosbox.conf" "$work/cycle.com"
    measure apply --content red -- "$build/bin/apply"
    measure apply-1920x1080 --content red --resize 1920x1080 -- "$build/bin/apply"
    measure info --content any -- "$build/bin/info"
  } | tee "$results"

  # The ratios against DOSBox, from the lines above.
  awk '
    { label = $1; for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[label, kv[1]] = kv[2] } }
    END {
      n = split("apply apply-1920x1080 info", names, " ")
      for (i = 1; i <= n; ++i) {
        p = names[i]
        printf "  %-20s of dosbox: cpu %.3f, steady %.3f, rss %.3f, first frame %.2f of its first anything, %.3f of its first picture\n", \
          p, v[p, "cpu_percent"] / v["dosbox", "cpu_percent"], \
          v[p, "steady_percent"] / v["dosbox", "steady_percent"], \
          v[p, "rss_mb"] / v["dosbox", "rss_mb"], \
          v[p, "first_frame_ms"] / v["dosbox", "first_any_ms"], \
          v[p, "first_frame_ms"] / v["dosbox", "first_frame_ms"]
      }
    }' "$results"
done
