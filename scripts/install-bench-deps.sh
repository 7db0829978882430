#!/usr/bin/env bash
# Installs what the benchmarks compare against: ffmpeg, whose xfade filter is the peer of the
# transition renderer in bench_transitions. Not needed to build, test or run Glimmerfold.
set -euo pipefail

if command -v ffmpeg >/dev/null 2>&1; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends ffmpeg
