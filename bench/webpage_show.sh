#!/usr/bin/env bash
# Times a show's web page in Chromium at 1920 x 1080: makes a show of twenty 12-megapixel JPEGs
# (make_photo_show), builds its page with the tool, and plays it in a Chromium window on a private
# Xvfb for SECONDS (60 by default); the page measures its own frames (webpage_show.mjs).
#
#   bench/webpage_show.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?usage: webpage_show.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bin/make_photo_show" 20 4000x3000 3 "$work/show" >/dev/null
media=$(du -sb "$work/show/photos" | cut -f1)
start=$(date +%s.%N)
cat "$work"/show/photos/* > "$work/cat.out"
cat_s=$(awk "BEGIN { print $(date +%s.%N) - $start }")
start=$(date +%s.%N)
"$build/bin/glimmerfold" --build "$work/show/show.sca" --output "$work/show.html" >/dev/null
build_s=$(awk "BEGIN { print $(date +%s.%N) - $start }")
echo "media $media bytes: cat ${cat_s} s, page built in ${build_s} s ($(stat -c %s "$work/show.html") bytes)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")" timeout $((seconds + 150)) node "$here/webpage_show.mjs" \
  "$work/show.html" "$seconds"
