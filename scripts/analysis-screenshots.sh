#!/usr/bin/env bash
# Starts the program on a virtual X display, opens each analysis window from the menu
# "Análise" with the mouse as a user would, waits for its computation and saves a picture of
# it into docs/: analysis-compare.png, analysis-section.png, analysis-diagram.png and
# analysis-plane.png.
#   scripts/analysis-screenshots.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# Needs Xvfb, xdotool, ImageMagick and Openbox (see scripts/screenshot.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
screen_size=1400x900
for tool in Xvfb xdotool import openbox; do
  command -v "$tool" >/dev/null || { echo "analysis-screenshots.sh: $tool is missing" >&2; exit 1; }
done
cmake --build "$build" --target chua -j "${JOBS:-4}"
program="$build/app/chua"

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

"$program" &
pids+=($!)

window_named() {
  xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

main=$(window_named "Simulador do Circuito não-autônomo de Chua")
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_height=$((HEIGHT - 467))

# The menu bar's second title is "Análise", after "Arquivos"; its items are one under the other.
open_item() {
  xdotool mousemove --window "$main" 95 $((menu_height / 2)) click 1
  sleep 0.5
  xdotool mousemove --window "$main" 110 $((menu_height + 14 + 24 * $1)) click 1
}

# Gives the window's computation time to end: $2 seconds, enough for the default circuit on a
# busy machine (COMPARE_SECONDS, SECTION_SECONDS, DIAGRAM_SECONDS and PLANE_SECONDS set them).
wait_done() {
  sleep "$2"
}

shoot() {
  local title=$1 item=$2 seconds=$3 out=$4
  open_item "$item"
  local id
  id=$(window_named "$title")
  xdotool windowmove "$id" 490 0
  wait_done "$id" "$seconds"
  # The pointer over the picture, so the status line shows its values.
  xdotool mousemove --window "$id" 420 420
  sleep 0.5
  import -window "$id" "$out"
  echo "Saved $out"
  xdotool windowclose "$id" 2>/dev/null || xdotool key --window "$id" alt+F4
  sleep 0.5
}

mkdir -p docs
shoot "Comparar métodos" 0 "${COMPARE_SECONDS:-8}" docs/analysis-compare.png
shoot "Seção estroboscópica" 1 "${SECTION_SECONDS:-10}" docs/analysis-section.png
shoot "Diagrama de bifurcação" 2 "${DIAGRAM_SECONDS:-40}" docs/analysis-diagram.png
shoot "Mapa de parâmetros" 3 "${PLANE_SECONDS:-60}" docs/analysis-plane.png
