#!/usr/bin/env bash
# The full check, beyond ./run test (./run check installs what it needs, then runs this):
#   0. every commit message since the rules began in their form (tools/check_commits.sh);
#   1. every tracked C++ file in the format of .clang-format;
#   2. the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. a build with Clang and warnings as errors, and its tests;
#   4. short libFuzzer runs of the script parser and of key streams into both programs.
# Each has its own build directory beside build/. VORKELAN_FUZZ_SECONDS sets each fuzz
# run's length (default 60); VORKELAN_CHECK_JOBS the build's parallel jobs (default: nproc).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VORKELAN_CHECK_JOBS:-$(nproc)}
fuzz_seconds=${VORKELAN_FUZZ_SECONDS:-60}
fuzz_targets=(script_parser apply_keys info_keys)

step() {
  echo "check: $*" >&2
}

check_commits() {
  step "the form of every commit message since the rules began"
  (cd "$root" && tools/check_commits.sh)
}

check_format() {
  step "format of every tracked C++ file"
  (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror)
}

# The browser's tests drive the headless runner of build/, not of these builds.
build_and_test() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >&2
  cmake --build "$dir" -j "$jobs" >&2
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E '^Browser\.'
}

check_sanitized() {
  step "the tests with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    build_and_test "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORKELAN_SANITIZE=ON -DVORKELAN_LTO=OFF
}

check_clang() {
  step "a Clang build with warnings as errors, and its tests (build-clang/)"
  build_and_test "$root/build-clang" -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror
}

# Each fuzzer starts from the seeds in fuzz/corpus/TARGET/ and keeps what it finds in
# build-fuzz/corpus/TARGET/, so that a later run here goes on from there; an input that
# breaks an invariant is saved in build-fuzz/artifacts/. The programs' runs are slow for a
# fuzzer (tens a second), too few for libFuzzer's slowly growing length limit to let a
# stream get past the seeds' lengths in a minute, so inputs may grow to -max_len at once.
check_fuzz() {
  step "libFuzzer runs of ${fuzz_seconds} s each (build-fuzz/)"
  local dir="$root/build-fuzz"
  cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORKELAN_FUZZ=ON -DVORKELAN_LTO=OFF -DVORKELAN_WINDOW=OFF -DVORKELAN_TESTS=OFF >&2
  local t targets=()
  for t in "${fuzz_targets[@]}"; do targets+=(--target "fuzz_$t"); done
  cmake --build "$dir" -j "$jobs" "${targets[@]}" >&2
  mkdir -p "$dir/artifacts" "$dir/tmp"
  for t in "${fuzz_targets[@]}"; do
    step "fuzz_$t"
    mkdir -p "$dir/corpus/$t"
    # The programs' files go to a directory under build-fuzz/tmp/ of each fuzzer's own.
    TMPDIR="$dir/tmp" "$dir/bin/fuzz_$t" -max_total_time="$fuzz_seconds" -max_len=512 \
      -len_control=0 -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$t-" "$dir/corpus/$t" "$root/fuzz/corpus/$t" >&2
  done
  rm -rf "$dir/tmp"
}

check_commits
check_format
check_sanitized
check_clang
check_fuzz
step "all passed"
