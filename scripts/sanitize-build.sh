#!/usr/bin/env bash
# Configures _build-sanitize/: everything built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets of tests/fuzz. Then builds the given targets
# (everything when none is given).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache finds what it compiled before also in another clone of the repository.
export CCACHE_BASEDIR="$PWD"
# -O1 with line tables only: the sanitizers' reports keep file and line, and the build takes
# far less time than with full debug information.
cmake -S . -B _build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DGLIMMERFOLD_FUZZ=ON -DGLIMMERFOLD_BENCH=OFF -DGLIMMERFOLD_WINDOWS=OFF \
  -DGLIMMERFOLD_WEB=OFF >/dev/null
if [ "$#" -eq 0 ]; then
  cmake --build _build-sanitize --parallel "$(nproc)"
else
  cmake --build _build-sanitize --parallel "$(nproc)" --target "$@"
fi
