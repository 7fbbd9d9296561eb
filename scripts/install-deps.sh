#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent and quick when everything is present: apt is only touched for what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache
  # LLVM's linker: both builds link their two hundred programs with it in a third of the time
  lld
  # the checking build's compiler: it builds the sanitized program about twice as fast as g++
  clang
  # Qt 6 (Widgets, Network, PrintSupport, Test) and what its CMake files look for
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxkbcommon-dev
  # the movie look-up's web page tab (Qt WebEngine and its helper process, which runs the pages)
  qt6-webengine-dev libqt6webenginecore6-bin
  # databases: SQLite for single-user data, PostgreSQL 15 server and client library for multi-user
  libsqlite3-dev libpq-dev postgresql-15
  # the sqlite3 program: its ".recover" brings back the rows on a damaged data file's pages
  sqlite3
  # libraries the program calls
  libgcrypt20-dev zlib1g-dev libjpeg-dev libhunspell-dev hunspell-en-us libtag1-dev
  libcdio-dev libgsf-1-dev
  # the desktop's secret store (Secret Service) for saved server passwords
  libsecret-1-dev
  # round trips of the .xls workbooks: an independent reader and an office suite that converts them
  python3-xlrd libreoffice-calc-nogui
  # pdftotext: the report tests read back the text of the PDF files they write
  poppler-utils
  # the icon theme whose pictures the build bundles into the program (module, list and record icons)
  adwaita-icon-theme
  # fonts (Liberation Sans stands in for Arial) and a virtual display for headless runs
  fontconfig fonts-liberation fonts-dejavu-core xvfb xauth
  # a small window manager: window frames and placement are tested under it on the virtual display
  openbox x11-utils wmctrl xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or install them with apt-get) and try again." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
