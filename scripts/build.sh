#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into _build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache finds what it compiled before also in another clone of the repository.
export CCACHE_BASEDIR="$PWD"
bash scripts/install-deps.sh
# ccache (installed with the rest) keeps rebuilds of an unchanged file short.
cmake -S . -B _build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build _build --parallel "$(nproc)"
