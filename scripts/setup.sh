#!/usr/bin/env bash
# Installs what Quorvane needs to build, run and test on Debian 12. Safe to run again.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build ccache lld pkg-config python3
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-serialport-dev
  qt6-charts-dev qt6-multimedia-dev qt6-tools-dev qtkeychain-qt6-dev libgl-dev
  libpugixml-dev libsqlite3-dev sqlite3 googletest libgtest-dev libbenchmark-dev
  # reference data the build turns into the shipped databases
  hamradio-files trustedqsl cqrlog-data
  # peers and tools the tests run against
  xvfb xauth imagemagick poppler-utils libhamlib-utils python3-hamlib socat iputils-ping
  xdotool # types into the real program on the tests' own X servers
  openbox x11-utils # the gate tests' window manager, and xprop to read its stacking
  wsjtx   # udp_daemon decodes the WSJT-X datagrams the station tests build
  tlf     # its cabrillo.fmt cross-checks the columns of our Cabrillo lines
  flrig   # the real XML-RPC rig server the FLRig windows drive, on Xvfb
  postgresql-15 libqt6sql6-psql # the remote log database (a PostgreSQL server) and its tests
)
# Each area may list the further packages it needs in scripts/packages/<area>.list
# (one name per line, '#' starts a comment).
for list in "$(dirname "$0")"/packages/*.list; do
  [ -e "$list" ] || continue
  while read -r line; do
    line=${line%%#*}
    for p in $line; do packages+=("$p"); done
  done < "$list"
done
# Node runs the independent ADIF parser of the round-trip test. A machine that
# already has node with its own npm (as the NodeSource packages ship it) keeps it:
# Debian's npm cannot be installed beside that one.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The ADIF round-trip test reads and writes files with this independent parser.
if ! npm ls -g adif-parser-ts@0.7.7 >/dev/null 2>&1; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo npm install -g adif-parser-ts@0.7.7
fi
