#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 made with debootstrap, as a user would
# with apt-get, and runs the installed programs there:
#   sudo scripts/deb-check.sh [PACKAGE.deb] [FOLDER]
# PACKAGE defaults to the one `./build.sh package` writes; FOLDER (default: a new temporary
# folder) receives the system, which is left in place for a look afterwards.
# Needs root, debootstrap and a Debian mirror: the one of this machine's apt sources that
# serves Debian 12, or DEBIAN_MIRROR; the run, the pictures and the saved file are
# compared with those of the build's own chua-sim.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(realpath "${1:-$(ls build/release/package/chua_*_amd64.deb | tail -1)}")
root=${2:-$(mktemp -d /var/tmp/chua-deb-check.XXXXXX)}
built=build/release/cli/chua-sim
suite=bookworm

# The Debian mirror of this machine's apt sources that serves $suite: one-line entries
# ("deb [options] URI suite components") in sources.list and sources.list.d/*.list, then
# deb822 stanzas ("Types:", "URIs:", "Suites:", "Enabled:") in sources.list.d/*.sources.
apt_mirror() {
  local lists=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && lists+=("$f")
  done
  if [ ${#lists[@]} -gt 0 ]; then
    awk -v suite="$suite" '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "${lists[@]}"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      function flush() {
        if (!done && uris != "" && (" " types " ") ~ / deb / && tolower(enabled) != "no" &&
            (" " suites " ") ~ (" " suite " ")) {
          split(uris, u, " "); print u[1]; done = 1
        }
        types = uris = suites = enabled = key = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (key == "uris") uris = uris " " $0; else if (key == "suites") suites = suites " " $0; next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; value = $0
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "enabled") { enabled = value; gsub(/ /, "", enabled) }
      }
      END { flush() }' "$f"
  done
}
mirror=${DEBIAN_MIRROR:-$(apt_mirror | head -n 1)}

[ "$(id -u)" -eq 0 ] || { echo "deb-check: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "deb-check: needs debootstrap" >&2; exit 2; }
[ -n "$mirror" ] || {
  echo "deb-check: no apt source of this machine (/etc/apt/sources.list, /etc/apt/sources.list.d/)" \
    "serves Debian's $suite; set DEBIAN_MIRROR to the URL of a Debian mirror" >&2
  exit 2
}

echo "== a minimal Debian 12 in $root, from $mirror"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { echo "deb-check: debootstrap failed, see $root.debootstrap.log" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
cp "$deb" "$root/tmp/"
cp tests/data/euler-default-every-1000.csv "$root/tmp/reference.csv"

echo "== apt-get install ./$(basename "$deb") (no recommended packages)"
chroot "$root" sh -c "apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    /tmp/$(basename "$deb")" >"$root.install.log" 2>&1 ||
    { echo "deb-check: the install failed, see $root.install.log" >&2; exit 1; }

echo "== the installed programs"
chroot "$root" /bin/bash -euo pipefail -c '
cd /tmp
dpkg -s qt6-translations-l10n >/dev/null 2>&1 && echo "note: Qt translations package present"
chua-sim --version | head -1
chua-sim run --every 1000 > run.csv
cmp run.csv reference.csv && echo "run: the reference run, byte for byte"
chua-sim plot --method trapezoid --png plot.png
chua-sim diode --png diode.png
chua-sim save saved.cha --set R=1.9
chua-sim bifurcation --param F --from 0.5 --to 0.7 --count 8 --transient 20 --periods 10 \
    --threads 2 --set pontos=1000 --svg diagram.svg > diagram.csv
examples=0
for example in /usr/share/chua/examples/*.cha; do
    [ -e "$example" ] || continue
    chua-sim info --circuit "$example" > /dev/null
    examples=$((examples + 1))
done
echo "examples: $examples circuit files installed, each read by chua-sim info"
if chua-sim run --set w=0 > /dev/null 2>&1; then echo "a failing run succeeded"; exit 1; fi
echo "a failing run exits with status 1"
ldd /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so | grep "not found" && exit 1
export QT_QPA_PLATFORM=offscreen
chua 2>/dev/null & pid=$!
sleep 3
kill -0 "$pid" && echo "chua: running after 3 s"
grep -q /usr/share/chua/translations/qtbase_pt_BR.qm /proc/$pid/maps &&
    echo "chua: Qt texts loaded from /usr/share/chua/translations"
kill "$pid"
'
echo "== the Python module, with python3-numpy (which the package recommends)"
chroot "$root" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends python3-numpy" >"$root.python.log" 2>&1 ||
    { echo "deb-check: python3-numpy did not install, see $root.python.log" >&2; exit 1; }
chroot "$root" /bin/bash -euo pipefail -c '
cd /tmp
chua-sim section --transient 20 --periods 50 > section.csv
python3 - <<"EOF"
import numpy as np
import chua
s = chua.section(chua.Circuit(), transient=20, periods=50)
rows = [line.split(",") for line in open("section.csv").read().splitlines()[1:]]
for i, name in enumerate(("t", "iL", "vC"), start=1):
    assert np.array_equal(s[name], np.array([np.longdouble(r[i]) for r in rows])), name
assert "libQt" not in open("/proc/self/maps").read()
print("python3: import chua from", chua.__file__)
print("python3: chua.section equals chua-sim section, value for value; no Qt loaded")
EOF
'
tmp=$(mktemp -d)
"$built" plot --method trapezoid --png "$tmp/plot.png"
"$built" diode --png "$tmp/diode.png"
"$built" save "$tmp/saved.cha" --set R=1.9
"$built" bifurcation --param F --from 0.5 --to 0.7 --count 8 --transient 20 --periods 10 \
    --threads 2 --set pontos=1000 --svg "$tmp/diagram.svg" > "$tmp/diagram.csv"
for file in plot.png diode.png saved.cha diagram.csv diagram.svg; do
    cmp "$tmp/$file" "$root/tmp/$file" && echo "$file: the same bytes as the build's"
done
rm -rf "$tmp"

echo "== apt-get purge chua"
chroot "$root" sh -c "DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq chua" >/dev/null 2>&1
[ ! -e "$root/usr/bin/chua" ] && [ ! -e "$root/usr/share/chua" ] && echo "removed cleanly"
echo "deb-check: passed ($root)"
