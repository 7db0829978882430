#!/usr/bin/env bash
# Plays twenty photos of 4000 x 3000 (12 megapixels), one second each with a one-second random
# transition, full screen on a private Xvfb of 1920 x 1080, and prints what the player measured
# (--stats: frames, median and worst frame interval, first scene, each scene's time on screen),
# the spread of the scene times, the player's share of one core and its resident memory every
# five seconds (run it for 600 seconds to see whether memory stays flat).
#
#   bench/player_show.sh [BUILD_FOLDER [SECONDS_OF_PLAY]]      (defaults: _build 45)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-_build}"
play="${2:-45}"
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/make_photo_show" 20 4000x3000 1 "$work"
"$build/bin/glimmerfold" --build "$work/show.sca" --output "$work/show.scr"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$work/show.scr" /s --stats \
  >"$work/stats.txt" 2>"$work/player-errors.txt" &
player=$!
# Resident memory every five seconds, to see whether it stays flat over a long play.
rss=()
for ((waited = 0; waited < play; waited += 5)); do
  sleep "$((play - waited < 5 ? play - waited : 5))"
  rss+=("$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$player/status")")
done
ticks="$(awk '{print $14 + $15}' "/proc/$player/stat")"
peak="$(awk '/VmHWM/ {print $2}' "/proc/$player/status")"
kill -TERM "$player"
wait "$player" || true

cat "$work/stats.txt"
echo "----"
awk '/^Scene/ && !/ended/ {t = $5; if (min == "" || t < min) min = t; if (t > max) max = t; n++}
     END {printf "Scene times (%d whole scenes of 1 s): %.3f-%.3f s\n", n, min, max}' \
  "$work/stats.txt"
awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v s="$play" \
  'BEGIN {printf "Player CPU: %.1f %% of one core over %d s\n", 100 * t / hz / s, s}'
echo "Player resident memory every 5 s (MB): ${rss[*]}; peak $((peak / 1024)) MB"
