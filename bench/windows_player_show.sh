#!/usr/bin/env bash
# Measures the Windows screen saver under Wine on a private 1920 x 1080 X server: the median
# interval between frames while transitions run (the player's --stats), the CPU time of the
# player's process per second of show (100 % = one core), with wineserver's and Xvfb's beside
# it, and the size of SSW.dat. Leaves a screenshot in the work folder. Real Windows is not
# measured here. It uses the Wine folder of the tests in the build tree.
#
#   bench/windows_player_show.sh [BUILD_FOLDER [SECONDS_OF_PLAY]]      (defaults: _build 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-_build}")"
seconds=${2:-20}
tool="$build/bin/glimmerfold"
work="$build/bench-windows"
export WINEPREFIX="$build/tests/engine/wine/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export QT_QPA_PLATFORM=offscreen
rm -rf "$work"
mkdir -p "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# A private X server on a display it picks itself (no race with other servers starting).
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=":$(cat "$work/display")"
export DISPLAY=$display
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >"$work/wineboot.log" 2>&1
fi

# Four photo-like pictures (1920 x 1080 JPEG), each a second on screen, transitions drawn at
# random from all styles, captions on.
media="$work/media"
mkdir -p "$media"
{
  echo "[Picture]"
  echo "ImageCount=4"
  echo "ShowImageRandomly=0"
  echo "[Transition]"
  echo "TransitionStep=2"
  echo "[Pictures]"
  n=0
  for colours in "sky blue-dark green" "orange-purple" "gold-firebrick" "teal-navy"; do
    /usr/bin/convert -size 1920x1080 "gradient:${colours// /}" -swirl $((n * 90 + 30)) \
      -quality 90 "$media/p$n.jpg"
    echo "File$n=$media/p$n.jpg"
    echo "File${n}Size=3"
    echo "File${n}SceneDuration=1"
    echo "File${n}ShowCaption=1"
    echo "File${n}Caption=Scene $n under Wine"
    echo "File${n}CaptionFontSize=28"
    echo "File${n}FontColor=16777215"
    echo "File${n}CaptionPosition=4"
    n=$((n + 1))
  done
  echo "[ExitOption]"
  echo "ExitOnMouseMove=0"
} >"$work/project.ini"
"$tool" --import-ini "$work/project.ini" "$work/project.sca" >/dev/null
"$tool" --build "$work/project.sca" --output "$work/Measure.scr" --target windows >/dev/null

wine "$work/Measure.scr" /s --stats >"$work/stats.txt" 2>"$work/show.err" &
wine_pid=$!
# Only processes this script started are measured, found by their process ids, never by a name
# another program may share. The player: Wine runs the program in the process started here,
# under its loader; any process of it that process starts in turn (their command lines name
# the screen saver) counts too, Wine's own helpers (services, explorer) do not.
descendants() {
  echo "$1"
  local child
  for child in $(pgrep -P "$1" || true); do
    descendants "$child"
  done
}
player_pids() {
  local p
  for p in $(descendants "$wine_pid"); do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q 'Measure\.scr' && echo "$p"
  done
  return 0
}
# The wineserver of this script's Wine folder: it works in a folder named after the device and
# inode of that folder.
wineserver_pid() {
  local dir p
  dir="/tmp/.wine-$(id -u)/server-$(printf '%x' "$(stat -c %d "$WINEPREFIX")")-$(printf '%x' "$(stat -c %i "$WINEPREFIX")")"
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/cwd" 2>/dev/null)" = "$dir" ] && echo "${p#/proc/}"
  done
  return 0
}
cpu_ticks() {
  if [ "$#" -eq 0 ]; then
    echo "windows_player_show.sh: no process to measure" >&2
    return 1
  fi
  local sum=0 p
  for p in "$@"; do
    if ! [[ "$p" =~ ^[0-9]+$ ]] || [ ! -r "/proc/$p/stat" ]; then
      echo "windows_player_show.sh: process $p is gone" >&2
      return 1
    fi
    # utime and stime: fields 14 and 15, counted after the name in brackets, which may hold
    # blanks.
    sum=$((sum + $(sed 's/.*) //' "/proc/$p/stat" | awk '{print $12 + $13}')))
  done
  echo "$sum"
}
sleep 3 # the first scene's decoding is not part of the steady show
read -r -a pid <<<"$(player_pids | paste -sd' ')"
read -r -a server <<<"$(wineserver_pid | paste -sd' ')"
if [ "${#pid[@]}" -eq 0 ] || [ "${#server[@]}" -ne 1 ]; then
  echo "windows_player_show.sh: the player (${pid[*]:-none}) or its wineserver" \
    "(${server[*]:-none}) is not running; see $work/show.err" >&2
  exit 1
fi
echo "Player processes: ${pid[*]} ($(ps -o comm= -p "$(IFS=,; echo "${pid[*]}")" | paste -sd' '))," \
  "wineserver ${server[0]}, Xvfb $xvfb"
before=$(cpu_ticks "${pid[@]}")
server_before=$(cpu_ticks "${server[0]}")
xvfb_before=$(cpu_ticks "$xvfb")
sleep "$seconds"
xwd -root -silent | /usr/bin/convert xwd:- "$work/screenshot.png"
after=$(cpu_ticks "${pid[@]}")
server_after=$(cpu_ticks "${server[0]}")
xvfb_after=$(cpu_ticks "$xvfb")
xdotool key Escape
wait "$wine_pid" || true
hz=$(getconf CLK_TCK)
tr -d '\r' <"$work/stats.txt" | head -3
awk -v t=$((after - before)) -v s="$seconds" -v hz="$hz" \
  'BEGIN { printf "Player CPU: %.1f %% of one core\n", 100 * t / hz / s }'
awk -v t=$((server_after - server_before)) -v s="$seconds" -v hz="$hz" \
  'BEGIN { printf "wineserver CPU: %.1f %% of one core\n", 100 * t / hz / s }'
awk -v t=$((xvfb_after - xvfb_before)) -v s="$seconds" -v hz="$hz" \
  'BEGIN { printf "Xvfb CPU: %.1f %% of one core\n", 100 * t / hz / s }'
echo "SSW.dat: $(stat -c %s "$(dirname "$tool")/SSW.dat") bytes"
echo "Screenshot: $work/screenshot.png"
