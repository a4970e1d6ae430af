#!/usr/bin/env bash
# Starts the program on a virtual X display, opens "Ajuda → Equações e métodos",
# "Análise → Circuito" and "Análise → Mapa de parâmetros" with the mouse as a user would, and
# saves a picture of each into docs/: help-equations.png, analysis-circuit.png and
# analysis-plane-legend.png.
#   scripts/help-screenshots.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# Needs what scripts/virtual-display.sh provides.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/virtual-display.sh
open_program "${1:-}" 1400x900

# Item $2 (from 0; items 22 pixels apart) of the menu bar's title at x = $1.
open_item() {
  xdotool mousemove --window "$main" "$1" $((menu_height / 2)) click 1
  sleep 0.5
  xdotool mousemove --window "$main" $(($1 + 15)) $((menu_height + 13 + 22 * $2)) click 1
}

shoot() {
  local title=$1 seconds=$2 out=$3
  local id
  id=$(window_named "$title")
  sleep "$seconds"
  import -window "$id" "$out"
  echo "Saved $out"
  xdotool windowclose "$id" 2>/dev/null || xdotool key --window "$id" alt+F4
  sleep 0.5
}

mkdir -p docs
# "Ajuda" is the third title, after "Arquivos" and "Análise".
open_item 150 0
shoot "Equações e métodos" 1 docs/help-equations.png
# "Análise": "Solução exata", the four analysis windows, then "Circuito".
open_item 95 5
shoot "Circuito" 1 docs/analysis-circuit.png
open_item 95 4
shoot "Mapa de parâmetros" "${PLANE_SECONDS:-20}" docs/analysis-plane-legend.png
