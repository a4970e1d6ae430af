#!/usr/bin/env bash
# Starts the program on a virtual X display, presses "Simular (Euler)" and "Simular
# (Trapézios)" with the mouse as a user would, and saves a picture of the three windows at
# their designed positions to docs/screenshot.png.
#   scripts/screenshot.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# Missing tools (Xvfb, xdotool, ImageMagick, the light window manager Openbox) are installed
# with apt-get when run as root; otherwise the exact command is printed (scripts/virtual-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
out=docs/screenshot.png
screen_size=1024x640

source scripts/virtual-display.sh
need_tools
build_program "$build"
start_program "$screen_size"

# Waits until the window $1 shows a finished trace: its picture has yellow axes.
wait_for_trace() {
  for _ in $(seq 600); do
    if import -window "$1" rgb:- 2>/dev/null |
      python3 -c 'import sys; d = sys.stdin.buffer.read(); sys.exit(0 if b"\xff\xff\x00" in d else 1)'
    then
      return 0
    fi
    sleep 0.1
  done
  echo "screenshot.sh: the window $1 shows no trace" >&2
  return 1
}

find_main_window

# The centres of "Simular (Euler)" (16, 216, 105 × 25) and "Simular (Trapézios)" (16, 248).
xdotool mousemove --window "$main" 68 $((menu_height + 228)) click 1
euler=$(window_named "Método de Euler")
wait_for_trace "$euler"
xdotool mousemove --window "$main" 68 $((menu_height + 260)) click 1
trapezoid=$(window_named "Método dos trapézios")
wait_for_trace "$trapezoid"
# The pointer leaves the pictures, and no hint stays open.
xdotool mousemove 1000 620
sleep 1

# The picture ends a little beyond the farthest window frame.
right=0
bottom=0
for window in "$main" "$euler" "$trapezoid"; do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  right=$((X + WIDTH > right ? X + WIDTH : right))
  bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
done
right=$((right + 12))
bottom=$((bottom + 12))

mkdir -p "$(dirname "$out")"
import -window root -crop "${right}x${bottom}+0+0" +repage "$out"
echo "Saved $out (${right} × ${bottom})"
