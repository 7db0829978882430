#!/usr/bin/env bash
# Renders every transition style with the Linux build of the engine and with its Windows build
# under Wine, and fails unless both print the same frame hashes.
# Usage: compare-style-hashes.sh LINUX_PROGRAM WINDOWS_PROGRAM WORK_FOLDER
set -euo pipefail
linux=$1
windows=$2
work=$3
mkdir -p "$work"

# Wine keeps its own Windows folder inside the build tree; making it takes a while, once.
export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
fi

"$linux" >"$work/linux.txt"
wine "$windows" | tr -d '\r' >"$work/windows.txt"

lines=$(wc -l <"$work/linux.txt")
if [ "$lines" -eq 0 ]; then
  echo "the Linux program printed no hashes"
  exit 1
fi
if ! diff -u "$work/linux.txt" "$work/windows.txt" >"$work/difference.txt"; then
  echo "The Windows build renders differently from the Linux build:"
  head -40 "$work/difference.txt"
  exit 1
fi
echo "$lines frames alike on Linux and on Windows (Wine)"
