#!/usr/bin/env bash
# Starts the program on a virtual X display, opens each analysis window from the menu
# "Análise" with the mouse as a user would, waits for its computation and saves a picture of
# it into docs/: analysis-compare.png, analysis-section.png, analysis-diagram.png,
# analysis-plane.png, analysis-orbit.png and analysis-explore.png; then, started again in
# English, analysis-section-en.png.
#   scripts/analysis-screenshots.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# SHOTS names the pictures to take (default: all), e.g. SHOTS="orbit section-en".
# Needs Xvfb, xdotool, ImageMagick and Openbox: scripts/virtual-display.sh installs them as root
# or names them.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/virtual-display.sh
open_program "${1:-}" 1400x900

# The menu bar's second title is "Análise", after "Arquivos"; its items are 22 pixels apart,
# "Solução exata" first (item 0), then the six analysis windows and "Circuito".
# In English the first title, "Files", is shorter and "Analysis" starts further left.
analysis_x=95
open_item() {
  xdotool mousemove --window "$main" "$analysis_x" $((menu_height / 2)) click 1
  sleep 0.5
  xdotool mousemove --window "$main" 110 $((menu_height + 13 + 22 * $1)) click 1
}

# Gives the window's computation time to end: $2 seconds, enough for the default circuit on a
# busy machine (COMPARE_SECONDS, SECTION_SECONDS, DIAGRAM_SECONDS, PLANE_SECONDS,
# ORBIT_SECONDS and EXPLORE_SECONDS set them).
wait_done() {
  sleep "$2"
}

shots=" ${SHOTS:-compare section diagram plane orbit explore section-en} "
shoot() {
  local title=$1 item=$2 seconds=$3 out=$4
  local name=${out#docs/analysis-}
  [[ $shots == *" ${name%.png} "* ]] || return 0
  open_item "$item"
  local id
  id=$(window_named "$title")
  xdotool windowmove "$id" 490 0
  wait_done "$id" "$seconds"
  # The pointer over the picture (in the upper panel of the two-panel ones), so the status line
  # shows its values.
  xdotool mousemove --window "$id" 420 300
  sleep 0.5
  import -window "$id" "$out"
  echo "Saved $out"
  xdotool windowclose "$id" 2>/dev/null || xdotool key --window "$id" alt+F4
  sleep 0.5
}

mkdir -p docs
shoot "Comparar métodos" 1 "${COMPARE_SECONDS:-8}" docs/analysis-compare.png
shoot "Seção estroboscópica" 2 "${SECTION_SECONDS:-10}" docs/analysis-section.png
shoot "Diagrama de bifurcação" 3 "${DIAGRAM_SECONDS:-40}" docs/analysis-diagram.png
shoot "Mapa de parâmetros" 4 "${PLANE_SECONDS:-60}" docs/analysis-plane.png
# The default circuit's period-1 orbit, found by Newton's method from the attractor's points.
shoot "Órbitas periódicas" 5 "${ORBIT_SECONDS:-10}" docs/analysis-orbit.png
shoot "Explorar" 6 "${EXPLORE_SECONDS:-3}" docs/analysis-explore.png
if [[ $shots == *" section-en "* ]]; then
  restart_program_in en
  analysis_x=70
  shoot "Stroboscopic section" 2 "${SECTION_SECONDS:-10}" docs/analysis-section-en.png
fi
