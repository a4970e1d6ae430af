# Sourced by the screenshot scripts: the tools they need, the program's build, a virtual X
# display with the light window manager Openbox, and the program started on it. Whatever the
# user's language or settings, the program starts in Portuguese with its default settings: it
# keeps them in a scratch folder that ends with the script.

# Missing tools (Xvfb, xdotool, ImageMagick, Openbox) are installed with apt-get when run as
# root; otherwise the exact command is printed and the script ends.
need_tools() {
  local missing=()
  command -v Xvfb >/dev/null || missing+=(xvfb)
  command -v xdotool >/dev/null || missing+=(xdotool)
  command -v import >/dev/null || missing+=(imagemagick)
  command -v openbox >/dev/null || missing+=(openbox)
  [ ${#missing[@]} -eq 0 ] && return 0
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
}

# Builds the program in the build folder $1 and sets `program` to it.
build_program() {
  if [ "$1" = build/release ]; then
    cmake --preset release >/dev/null
  else
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$1" --target chua -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
  program="$1/app/chua"
}

pids=()
stop_display() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}

# Starts a display of size $1 (WIDTHxHEIGHT) on a free number, Openbox on it and the program;
# all three end with the script.
start_program() {
  local display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  export DISPLAY=":$display"
  settings_home=$(mktemp -d)
  export XDG_CONFIG_HOME=$settings_home
  trap 'stop_display; rm -rf "$settings_home"' EXIT

  Xvfb "$DISPLAY" -screen 0 "${1}x24" -br -nolisten tcp >/dev/null 2>&1 &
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
}

# Closes the program and starts it again in the language $1 ("pt" or "en"), as chosen in
# "Ajuda → Idioma"; then sets `main` and `menu_height` again.
restart_program_in() {
  local last=$((${#pids[@]} - 1))
  kill "${pids[last]}" 2>/dev/null || true
  wait "${pids[last]}" 2>/dev/null || true
  mkdir -p "$settings_home/chua"
  printf '[General]\nidioma=%s\n' "$1" >"$settings_home/chua/chua.conf"
  "$program" &
  pids[last]=$!
  find_main_window
}

# The first window whose title is exactly $1, once it is shown.
window_named() {
  xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# Sets `main` to the main window and `menu_height` to its menu bar's height (the window holds
# the menu bar above the 465 × 467 client area).
find_main_window() {
  main=$(window_named "Simulador do Circuito não-autônomo de Chua")
  eval "$(xdotool getwindowgeometry --shell "$main")"
  menu_height=$((HEIGHT - 467))
}

# The three steps every screenshot begins with: the tools, the program built in the folder $1
# (build/release when empty), started on a display of size $2, and its main window found.
open_program() {
  need_tools
  build_program "${1:-build/release}"
  start_program "$2"
  find_main_window
}
