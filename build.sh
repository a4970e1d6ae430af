#!/usr/bin/env bash
# Builds the project and runs one of its tasks:
#   ./build.sh run     build, then start the desktop program
#   ./build.sh test    build, then run every test
#   ./build.sh bench   build, then run the benchmarks
#   ./build.sh package build, then write the Debian package chua_<version>_amd64.deb
#   ./build.sh build   build only
#   ./build.sh asan    every test under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh tsan    the threaded tests (label `threads`) under ThreadSanitizer
#   ./build.sh fuzz    each libFuzzer target for FUZZ_SECONDS (default 45) from its corpus
#   ./build.sh noqt    the build without Qt (no desktop program, chua-sim without pictures)
#                      and its tests
#   ./build.sh cluster-check  build, then run docs/cluster.md's recipes on a private Slurm
#                      cluster and over ssh with GNU parallel, on this machine (as root)
# With CI=true (as .ci/run sets it) every compiler warning is an error; CHUA_WERROR=ON or OFF
# says so for any run.
# Missing Debian packages are installed first (as root), or the exact command is printed.
set -euo pipefail
cd "$(dirname "$0")"

task=${1:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

scripts/deps

werror=OFF
[ "${CI:-}" = true ] && werror=ON
werror=${CHUA_WERROR:-$werror}
configure() { cmake --preset "$1" -DCHUA_WERROR="$werror" >/dev/null; }

# Each target in build/fuzz/fuzz/ runs from its seeds (fuzz/corpus/NAME, never written) and
# what earlier runs found (build/fuzz/corpus/NAME); a crash, leak, timeout or broken property
# stops it with the input saved in build/fuzz/artifacts/.
fuzz() {
  local seconds=${FUZZ_SECONDS:-45}
  configure fuzz
  cmake --build --preset fuzz -j "$jobs"
  mkdir -p build/fuzz/artifacts
  local failed=0
  for target in build/fuzz/fuzz/*_fuzzer; do
    local name seeds dict=()
    name=$(basename "$target")
    seeds=fuzz/corpus/$name
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    mkdir -p "build/fuzz/corpus/$name"
    echo "== $name: ${seconds} s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="build/fuzz/artifacts/$name-" "build/fuzz/corpus/$name" "$seeds" \
        >"build/fuzz/$name.log" 2>&1; then
      tail -n 40 "build/fuzz/$name.log" >&2
      echo "$name failed; its input is in build/fuzz/artifacts/ (log: build/fuzz/$name.log)" >&2
      failed=1
    else
      grep -E '^stat::number_of_executed_units|^Done' "build/fuzz/$name.log" || true
    fi
  done
  return "$failed"
}

case "$task" in
  asan | tsan | noqt)
    configure "$task"
    cmake --build --preset "$task" -j "$jobs"
    if [ "$task" = tsan ]; then
      ctest --preset tsan -j "$jobs" -L threads
    else
      ctest --preset "$task" -j "$jobs"
    fi
    exit
    ;;
  fuzz)
    fuzz
    exit
    ;;
esac

configure release
cmake --build --preset release -j "$jobs"

case "$task" in
  build) ;;
  run) exec build/release/app/chua ;;
  test) ctest --preset release -j "$jobs" ;;
  bench)
    for b in run_bench cosine_bench exact_bench analysis_bench plot_bench; do
      [ -x "build/release/bench/$b" ] && "build/release/bench/$b"
    done
    ;;
  package)
    (cd build/release && cpack --config CPackConfig.cmake)
    ls build/release/package/*.deb
    ;;
  cluster-check)
    failed=0
    scripts/slurm-check.sh || failed=1
    scripts/parallel-check.sh || failed=1
    exit "$failed"
    ;;
  *)
    echo "usage: ./build.sh [build|run|test|bench|package|asan|tsan|noqt|fuzz|cluster-check]" >&2
    exit 2
    ;;
esac
