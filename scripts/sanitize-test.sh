#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (clang) and runs the
# whole test suite there (headless). Any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/sanitize-build.sh
source scripts/sanitize-env.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir _build-sanitize --output-on-failure --parallel "$(nproc)"
