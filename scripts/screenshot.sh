#!/usr/bin/env bash
# Starts the program on a virtual X display, presses "Simular (Euler)" and "Simular
# (Trapézios)" with the mouse as a user would, and saves a picture of the three windows at
# their designed positions to docs/screenshot.png.
#   scripts/screenshot.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# Missing tools (Xvfb, xdotool, ImageMagick, the light window manager Openbox) are installed
# with apt-get when run as root; otherwise the exact command is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
out=docs/screenshot.png
screen_size=1024x640

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
command -v import >/dev/null || missing+=(imagemagick)
command -v openbox >/dev/null || missing+=(openbox)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These tools are missing: ${missing[*]}"
    echo "Install them with:"
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target chua -j "$(nproc 2>/dev/null || echo 2)"
program="$build/app/chua"

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
export DISPLAY=":$display"

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 "${screen_size}x24" -br -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Whatever the user's language, the program speaks Portuguese; the display is all it needs.
"$program" &
pids+=($!)

# The first window whose title is exactly $1, once it is shown.
window_named() {
  xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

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

main=$(window_named "Simulador do Circuito não-autônomo de Chua")
eval "$(xdotool getwindowgeometry --shell "$main")"
# The window holds the menu bar above the 465 × 467 client area.
menu=$((HEIGHT - 467))

# The centres of "Simular (Euler)" (16, 216, 105 × 25) and "Simular (Trapézios)" (16, 248).
xdotool mousemove --window "$main" 68 $((menu + 228)) click 1
euler=$(window_named "Método de Euler")
wait_for_trace "$euler"
xdotool mousemove --window "$main" 68 $((menu + 260)) click 1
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
