#!/usr/bin/env bash
# Builds the project and runs one of its tasks:
#   ./build.sh run     build, then start the desktop program
#   ./build.sh test    build, then run every test
#   ./build.sh bench   build, then run the benchmarks
#   ./build.sh package build, then write the Debian package chua_<version>_amd64.deb
#   ./build.sh build   build only
# Missing Debian packages are installed first (as root), or the exact command is printed.
set -euo pipefail
cd "$(dirname "$0")"

task=${1:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

scripts/deps
cmake --preset release >/dev/null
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
  *) echo "usage: ./build.sh [build|run|test|bench|package]" >&2; exit 2 ;;
esac
