#!/usr/bin/env bash
# Plays twenty photos of 4000 x 3000 (12 megapixels), one second each with a one-second random
# transition, full screen on a private Xvfb at 1920 x 1080 and at 3840 x 2160, and prints for
# each screen size both what the player measured (--stats: frames, median and worst frame
# interval, first scene) and what reached the screen, counted from outside from the X server's
# damage reports (bench/damage_counter): frames a second of every transition, the worst
# interval between two frames of a transition, the time from the player's start to the first
# frame of the show, the player's share of one core and its resident memory (peak and every
# five seconds, to see whether it stays flat over a long play).
#
# A frame in which the transition's style reaches no new pixel changes nothing on the screen,
# so the server reports nothing for it and the damage-counted figures read it as a frame
# missing (a 33 ms interval, a transition a frame short); the player's own --stats says how
# many there were ("Frames that changed nothing on screen"), and for each scene's transition,
# which the frames a second are also given with (each transition's damage-counted frames and
# the frames of it that changed nothing).
#
#   bench/player_show.sh [BUILD_FOLDER [SECONDS_OF_PLAY [SIZES [STYLES]]]]
#   (defaults: _build 45 "1920x1080 3840x2160", and random transitions; STYLES such as
#   "119,120,121,122" plays those transitions in turn)
#
# With BUSY=N in the environment, N other programs keep a core busy each (`yes > /dev/null`)
# while the player plays: a desktop where something else works at the same time.
#
# With MOTION=1 in the environment, every picture moves (zooms and pans in turn) from its
# transition in to its transition out, so that the player draws every frame of the show; the
# frames a second and the worst interval are then counted over each scene's whole time, its
# transition and its time on screen (one run of frames with no pause).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-_build}"
play="${2:-45}"
sizes="${3:-1920x1080 3840x2160}"
styles="${4:-}"
work="$(mktemp -d)"
xvfb=""
counter=""
busy=()
cleanup() {
  [ "${#busy[@]}" -gt 0 ] && kill "${busy[@]}" 2>/dev/null || true
  [ -n "$counter" ] && kill "$counter" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

motion=()
[ "${MOTION:-0}" = 1 ] && motion=(--motion)
"$build/bin/make_photo_show" "${motion[@]}" 20 4000x3000 1 "$work" $styles
"$build/bin/glimmerfold" --build "$work/show.sca" --output "$work/show.scr"
echo "Player program: $(stat -c %s "$build/player/glimmerfold-player.stripped") bytes" \
  "(SS.dat packed: $(stat -c %s "$build/bin/SS.dat") bytes)"

hz="$(getconf CLK_TCK)"
# What both counts below read from the damage reports: reports within 2 ms of each other are one
# frame (t[1..m], in seconds), and firstFrame() is the show's first frame: the reports before it
# are the window appearing, up to the first pause of 50 ms or more (the first scene being made
# ready) that five frames each within 40 ms follow.
frames='
  $1 == "ready" {next}
  {
    if (m > 0 && $1 - t[m] < 0.002) next
    m++; t[m] = $1
  }
  function firstFrame(   i, k, steady) {
    for (i = 2; i + 5 <= m; i++) {
      if (t[i] - t[i - 1] < 0.05) continue
      steady = 1
      for (k = i + 1; k <= i + 5; k++) if (t[k] - t[k - 1] >= 0.04) steady = 0
      if (steady) return i
    }
    return 1
  }
'
for size in $sizes; do
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
  done
  DISPLAY=":$display" "$build/bin/damage_counter" >"$work/damage.txt" &
  counter=$!
  for _ in $(seq 100); do
    grep -q '^ready' "$work/damage.txt" 2>/dev/null && break
    sleep 0.05
  done

  for ((b = 0; b < ${BUSY:-0}; b++)); do
    yes >/dev/null &
    busy+=("$!")
  done
  DISPLAY=":$display" "$work/show.scr" /s --stats >"$work/stats.txt" 2>"$work/player-errors.txt" &
  player=$!
  # The start on the clock the damage reports use (the boot clock, in ticks of 1/CLK_TCK s).
  started="$(awk -v hz="$hz" '{print $22 / hz}' "/proc/$player/stat")"
  rss=()
  for ((waited = 0; waited < play; waited += 5)); do
    sleep "$((play - waited < 5 ? play - waited : 5))"
    rss+=("$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$player/status")")
  done
  ticks="$(awk '{print $14 + $15}' "/proc/$player/stat")"
  serverTicks="$(awk '{print $14 + $15}' "/proc/$xvfb/stat")"
  peak="$(awk '/VmHWM/ {print $2}' "/proc/$player/status")"
  kill -TERM "$player"
  wait "$player" || true
  if [ "${#busy[@]}" -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null || true
    wait "${busy[@]}" 2>/dev/null || true
    busy=()
  fi
  kill -TERM "$counter"
  wait "$counter" || true
  counter=""
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""

  echo "==== $size ===="
  [ "${BUSY:-0}" -gt 0 ] && echo "Other programs keeping a core busy each: $BUSY"
  [ "${MOTION:-0}" = 1 ] && echo "Every picture moves"
  echo "-- the player's own --stats"
  grep -v '^Scene' "$work/stats.txt" || true
  awk '/^Scene/ && !/ended/ {t = $5; if (min == "" || t < min) min = t; if (t > max) max = t; n++}
       END {printf "Scene times (%d whole scenes of 1 s): %.3f-%.3f s\n", n, min, max}' \
    "$work/stats.txt"
  echo "-- counted from the X server's damage reports"
  # The frames of each scene's transition that changed nothing on screen, in the show's order.
  unchanged="$(sed -n 's/^Scene .*frames that changed nothing: \([0-9]*\)).*/\1/p' \
    "$work/stats.txt" | tr '\n' ' ')"
  # Reports within 2 ms of each other are one frame; frames less than 100 ms apart belong to
  # one transition, and a run of at least ten frames is a transition. The first reports are the
  # show's window appearing (black), which is no transition; the first scene is on screen with
  # the first frame of the first transition, after a pause while it is made ready.
  awk -v started="$started" -v unchanged="$unchanged" -v moving="${MOTION:-0}" '
    '"$frames"'
    END {
      first = firstFrame()
      for (i = first; i <= m; i++) {
        if (i > first && t[i] - t[i - 1] < 0.1) {
          gap = t[i] - t[i - 1]; if (gap > runWorst[run]) runWorst[run] = gap
          count[run]++; end[run] = t[i]
        } else {
          run++; count[run] = 1; begin[run] = t[i]; end[run] = t[i]
        }
      }
      split(unchanged, still, " ")
      shown = 0; slowest = ""; fastest = 0; slowestAll = ""
      for (r = 1; r <= run; r++) {
        if (count[r] < 10) continue
        if (shown == 0)
          printf "First scene on screen %.3f s after the player started\n", begin[r] - started
        shown++
        fps = (count[r] - 1) / (end[r] - begin[r])
        if (slowest == "" || fps < slowest) slowest = fps
        if (fps > fastest) fastest = fps
        all = (count[r] - 1 + still[shown]) / (end[r] - begin[r])
        if (slowestAll == "" || all < slowestAll) slowestAll = all
        if (runWorst[r] > worst) worst = runWorst[r]
      }
      # Moving pictures leave no pause between transitions: the scenes are counted below.
      if (moving == 1) exit
      printf "Transitions seen: %d, frames a second %.1f (slowest) to %.1f\n", shown, slowest, fastest
      printf "Slowest transition with its frames that changed nothing: %.1f frames a second\n", \
        slowestAll
      printf "Worst interval between two frames of a transition: %.1f ms\n", worst * 1000
    }' "$work/damage.txt"
  if [ "${MOTION:-0}" = 1 ]; then
    # Moving pictures draw every frame, so the frames of the show form one run; it is cut into
    # scenes by the player's own times of each scene (its transition and its time on screen,
    # which together run from one scene's start to the next one's), from the first frame of the
    # first transition on.
    scenes="$(awk '/^Scene/ && !/ended/ {printf "%s ", $5 + $11}' "$work/stats.txt")"
    awk -v scenes="$scenes" '
      '"$frames"'
      END {
        first = firstFrame()
        n = split(scenes, span, " ")
        start = t[first]; i = first; slowest = ""; fastest = 0; worst = 0
        for (s = 1; s <= n; s++) {
          end = start + span[s]
          count = 0; gap = 0
          for (; i <= m && t[i] < end; i++) {
            # The interval before each frame, also the one from the scene before.
            if (i > first && t[i] - t[i - 1] > gap) gap = t[i] - t[i - 1]
            if (count == 0) from = t[i]
            last = t[i]; count++
          }
          if (count > 1) {
            fps = (count - 1) / (last - from)
            if (slowest == "" || fps < slowest) slowest = fps
            if (fps > fastest) fastest = fps
            if (gap > worst) worst = gap
            line = line sprintf(" %.0f", fps)
          }
          start = end
        }
        printf "Whole scenes seen (transition and time on screen): %d\n", n
        printf "Frames a second of each scene:%s\n", line
        printf "Frames a second %.1f (slowest scene) to %.1f\n", slowest, fastest
        printf "Worst interval between two frames of a scene: %.1f ms\n", worst * 1000
      }' "$work/damage.txt"
  fi
  awk -v t="$ticks" -v hz="$hz" -v s="$play" \
    'BEGIN {printf "Player CPU: %.1f %% of one core over %d s\n", 100 * t / hz / s, s}'
  # The X server copies every frame into its screen: at 3840 x 2160 that is its larger part.
  awk -v t="$serverTicks" -v hz="$hz" -v s="$play" \
    'BEGIN {printf "X server CPU (Xvfb, with its start): %.1f %% of one core\n", 100 * t / hz / s}'
  echo "Machine load while it ran (1 min average): $(cut -d' ' -f1 /proc/loadavg)" \
    "on $(nproc) cores"
  echo "Player resident memory every 5 s (MB): ${rss[*]}; peak $((peak / 1024)) MB"
  if [ -s "$work/player-errors.txt" ]; then
    echo "-- the player said:"
    cat "$work/player-errors.txt"
  fi
done
