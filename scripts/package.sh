#!/usr/bin/env bash
# Builds the tool and makes its Debian package in the build folder (default _build):
# glimmerfold_VERSION_ARCH.deb, its dependencies found by dpkg-shlibdeps. Then checks the
# desktop entry and the AppStream file it holds.
#
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-_build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build"
(cd "$build" && cpack -G DEB)
deb="$(ls -t "$build"/glimmerfold_*.deb | head -1)"
check="$(mktemp -d)"
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check/usr/share/applications/glimmerfold.desktop"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml >/dev/null
echo "$deb"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
