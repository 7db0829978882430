#!/usr/bin/env bash
# The Windows screen saver under Wine on a desk of two monitors of different sizes: a nested X
# server (Xephyr, with Xinerama over two screens, which Wine takes for two monitors) inside the
# private one. For each choice of the monitors setting the screen's pixels show what it says,
# and a click or a key on the second monitor ends the show.
# Usage: test-windows-monitors.sh TOOL WORK_FOLDER WINE_PREFIX
set -euo pipefail
tool=$1
work=$2
export WINEPREFIX=$3
source "$(dirname "$0")/wine-session.sh"

# The desk: the primary monitor 800 x 600 on the left, a 640 x 480 one on its right; the part
# of the 1440 x 600 box below the second one is on no monitor. Without RandR, which Xephyr
# reports as one output, Wine takes its monitors from Xinerama.
Xephyr -displayfd 4 +xinerama -extension RANDR -screen 800x600 -screen 640x480 -nolisten tcp \
  -noreset -ac \
  4>"$work/xephyr-display" >"$work/xephyr.log" 2>&1 &
xephyr=$!
trap 'cleanup; kill "$xephyr" 2>/dev/null || true' EXIT
wait_for 100 test -s "$work/xephyr-display" || { cat "$work/xephyr.log"; fail "Xephyr did not start"; }
export DISPLAY=":$(cat "$work/xephyr-display")"
wait_for 100 xdpyinfo >/dev/null 2>&1 || fail "Xephyr does not take connections"
heads=$(xdpyinfo -ext XINERAMA | grep -c "head #") || true
[ "$heads" -eq 2 ] || fail "the nested server has $heads monitors, not 2"
wineserver -k >/dev/null 2>&1 || true

# Three scenes told apart by colour, in order, each cut in, stretched and on screen for two
# minutes: the first red on its left half and yellow on its right, then blue, then magenta.
media="$work/media"
mkdir -p "$media"
/usr/bin/convert -size 32x48 xc:'#ff0000' -size 32x48 xc:'#ffff00' +append "BMP3:$media/split.bmp"
/usr/bin/convert -size 64x48 xc:'#0000ff' "BMP3:$media/blue.bmp"
/usr/bin/convert -size 64x48 xc:'#ff00ff' "BMP3:$media/magenta.bmp"
project() {
  cat <<INI
[Picture]
ImageCount=3
ShowImageRandomly=0
Monitors=$1
[Pictures]
INI
  local n=0
  for picture in split blue magenta; do
    printf 'File%d=%s\nFile%dSize=2\nFile%dSceneDuration=120\nFile%dTransitionMode=-2\nFile%dShowCaption=0\n' \
      $n "$media/$picture.bmp" $n $n $n $n
    n=$((n + 1))
  done
  cat <<INI
[ExitOption]
ExitOnMouseMove=0
ExitOnMouseClick=1
ExitOnKeyPress=1
[CustomizeSettingDlg]
ScreensaverName=Monitor Test Saver
INI
}

red="255 0 0"
yellow="255 255 0"
blue="0 0 255"
black="0 0 0"
# Per choice: the colours at a quarter and three quarters across each monitor, half way down
# (200,300 600,300 on the first; 960,240 1280,240 on the second).
expected=(
  "$red|$yellow|$black|$black"
  "$red|$yellow|$red|$yellow"
  "$red|$yellow|$blue|$blue"
  "$red|$red|$yellow|$yellow"
)
names=("the primary monitor only" "the same show on every monitor" "each monitor its own order"
  "one picture across all monitors")
probes=("200 300" "600 300" "960 240" "1280 240")

for choice in 0 1 2 3; do
  project "$choice" >"$work/project$choice.ini"
  "$tool" --import-ini "$work/project$choice.ini" "$work/project$choice.sca" >/dev/null
  "$tool" --build "$work/project$choice.sca" --output "$work/Show$choice.scr" --target windows \
    >"$work/build$choice.log" || { cat "$work/build$choice.log"; fail "building the .scr"; }
  wine "$work/Show$choice.scr" /s >"$work/show$choice.out" 2>"$work/show$choice.err" &
  show=$!
  IFS='|' read -r -a want <<<"${expected[$choice]}"
  shown() {
    for i in 0 1 2 3; do
      # shellcheck disable=SC2086
      [ "$(pixel ${probes[$i]})" = "${want[$i]}" ] || return 1
    done
  }
  if ! wait_for 300 shown; then
    got=""
    for i in 0 1 2 3; do
      # shellcheck disable=SC2086
      got="$got | $(pixel ${probes[$i]})"
    done
    xwd -root -silent | /usr/bin/convert xwd:- "$work/failed$choice.png"
    cat "$work/show$choice.err"
    fail "${names[$choice]}: the monitors show$got, not ${expected[$choice]}"
  fi
  xwd -root -silent | /usr/bin/convert xwd:- "$work/monitors$choice.png"
  # Across all monitors the part of the box no monitor shows is not drawn.
  gap=$(pixel 1100 560)
  [ "$gap" != "$yellow" ] && [ "$gap" != "$red" ] || fail "${names[$choice]}: the gap shows $gap"
  echo "${names[$choice]}: shown"

  # A click on the second monitor, or a key with the second monitor's window focused, ends the
  # show with code 0.
  if [ $((choice % 2)) -eq 0 ]; then
    how="a click on the second monitor"
    xdotool mousemove 1100 200 click 1
  else
    how="a key on the second monitor"
    # Wine may map and place the windows a moment after the first frame is on the screen.
    second_window() {
      for w in $(xdotool search --onlyvisible --name "^Monitor Test Saver$" 2>/dev/null); do
        # Read whole, not piped into grep -q, which may close the pipe before xdotool has
        # written all and so fail the pipeline.
        geometry=$(xdotool getwindowgeometry "$w" 2>/dev/null) || continue
        if [[ $geometry == *"Position: 800,0"* ]]; then
          echo "$w"
          return 0
        fi
      done
      return 1
    }
    if ! wait_for 100 second_window >/dev/null; then
      for w in $(xdotool search --name "^Monitor Test Saver$" 2>/dev/null); do
        xdotool getwindowgeometry "$w"
      done
      fail "${names[$choice]}: no window on the second monitor"
    fi
    second=$(second_window)
    xdotool mousemove 1100 200 windowfocus --sync "$second" key a
  fi
  wait_for 100 bash -c "! kill -0 $show 2>/dev/null" || fail "${names[$choice]}: $how did not end the show"
  status=0
  wait "$show" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/show$choice.err"; fail "the show ended with $status"; }
  echo "${names[$choice]}: ended by $how"
done
echo "all monitor checks passed"
