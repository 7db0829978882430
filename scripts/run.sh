#!/usr/bin/env bash
# Installs what is missing, builds, and starts Glimmerfold (arguments go to the tool).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec _build/bin/glimmerfold "$@"
