#!/usr/bin/env bash
# Installs what Glimmerfold needs to build, test and run on Debian 12.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev qt6-image-formats-plugins
  libjpeg62-turbo-dev zlib1g-dev libexif-dev libpng-dev libheif-dev libxcb1-dev libxcb-shm0-dev
  libxcb-randr0-dev libxcb-damage0-dev libxau-dev libxdmcp-dev binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils x11-xserver-utils fonts-dejavu-core fonts-liberation
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont
  pulseaudio pulseaudio-utils
  libjpeg-turbo-progs
  ffmpeg
  clang libclang-rt-dev llvm
  libgif-dev ccache
  libstb-dev
  libfreetype-dev libfontconfig-dev libexpat1-dev libbrotli-dev libbz2-dev
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine
  xdotool x11-apps imagemagick xserver-xephyr
  dpkg-dev appstream desktop-file-utils debootstrap
  osslsigncode openssl icoutils
  emscripten node-acorn chromium fluidsynth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
