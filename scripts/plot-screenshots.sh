#!/usr/bin/env bash
# Starts the program on a virtual X display, opens "Análise → Solução exata" with the mouse as
# a user would, and saves a picture of the screen with the main window and the exact
# solution's plot beside it to docs/plot-exact.png; then plots vC against time, asks the plot's
# menu for "Janela de tempo…" from 20 to 40 and saves the window alone to
# docs/plot-exact-span.png.
#   scripts/plot-screenshots.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
# Needs what scripts/virtual-display.sh provides.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/virtual-display.sh
open_program "${1:-}" 1400x900

# "Análise" is the second title; "Solução exata" its first item.
xdotool mousemove --window "$main" 95 $((menu_height / 2)) click 1
sleep 0.5
xdotool mousemove --window "$main" 110 $((menu_height + 13)) click 1
exact=$(window_named "Solução exata")
sleep 2
xdotool mousemove 1390 890
sleep 0.5

# The picture ends a little beyond the farthest window frame.
right=0
bottom=0
for window in "$main" "$exact"; do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  right=$((X + WIDTH > right ? X + WIDTH : right))
  bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
done
mkdir -p docs
import -window root -crop "$((right + 12))x$((bottom + 12))+0+0" +repage docs/plot-exact.png
echo "Saved docs/plot-exact.png"

# X: "tempo" (the X group's first item), then "Análise → Solução exata" again.
xdotool mousemove --window "$main" 23 $((menu_height + 337)) click 1
sleep 0.3
xdotool mousemove --window "$main" 95 $((menu_height / 2)) click 1
sleep 0.5
xdotool mousemove --window "$main" 110 $((menu_height + 13)) click 1
sleep 2
# The plot's menu: its fourth item is "Janela de tempo…".
xdotool mousemove --window "$exact" 300 200 click 3
sleep 0.5
xdotool key Down Down Down Down Return
window_named "Janela de tempo" >/dev/null
sleep 0.5
xdotool type "20"
xdotool key Tab
xdotool type "40"
xdotool key Return
sleep 2
xdotool mousemove 1390 890
sleep 0.5
import -window "$exact" docs/plot-exact-span.png
echo "Saved docs/plot-exact-span.png"
