#!/usr/bin/env bash
# The Windows screen saver and installer under Wine on a private X server: the tool builds a
# .scr and an .exe for Windows from a small project; the .scr shows scene 0 full screen (the
# screenshot's pixels are compared) and ends on a key, /c opens its settings dialog, the
# installer with --yes installs the screen saver and makes it the current one (the registry
# is read back), and a damaged screen saver says so in a message box and ends with an error.
# Usage: test-windows-programs.sh TOOL WORK_FOLDER WINE_PREFIX
set -euo pipefail
tool=$1
work=$2
export WINEPREFIX=$3
source "$(dirname "$0")/wine-session.sh"

# Presses key $3 in the window named $2 until process $1 has ended (at most ten seconds): the
# window may show a moment after X knows it.
press_until_gone() {
  for _ in $(seq 1 30); do
    kill -0 "$1" 2>/dev/null || return 0
    xdotool search --onlyvisible --name "$2" windowfocus --sync key "$3" >/dev/null 2>&1 || true
    sleep 0.3
  done
  ! kill -0 "$1" 2>/dev/null
}

# The project: scene 0 a red picture stretched over the screen with a caption, scene 1 blue.
media="$work/media"
mkdir -p "$media"
/usr/bin/convert -size 64x48 xc:'#ff0000' "BMP3:$media/red.bmp"
/usr/bin/convert -size 64x48 xc:'#0000ff' "BMP3:$media/blue.bmp"
cat >"$work/project.ini" <<INI
[Picture]
ImageCount=2
ShowImageRandomly=0
[Pictures]
File0=$media/red.bmp
File0Size=2
File0SceneDuration=30
File0TransitionMode=-2
File0ShowCaption=1
File0Caption=Glimmerfold
File0FontColor=16777215
File0CaptionPosition=4
File1=$media/blue.bmp
File1Size=2
File1SceneDuration=30
[ExitOption]
ExitOnMouseMove=0
ExitOnMouseClick=1
ExitOnKeyPress=1
[CustomizeSettingDlg]
ScreensaverName=Wine Test Saver
Author=Tester
INI
"$tool" --import-ini "$work/project.ini" "$work/project.sca" >/dev/null
"$tool" --build "$work/project.sca" --output "$work/Show.scr" --target windows >"$work/build.log" \
  || { cat "$work/build.log"; fail "building the .scr"; }
"$tool" --build "$work/project.sca" --output "$work/Setup.exe" --target windows \
  --title "Install it" --message "Install the test saver?" >>"$work/build.log" \
  || { cat "$work/build.log"; fail "building the .exe"; }
[ "$(head -c 2 "$work/Show.scr")" = "MZ" ] || fail "the .scr is no Windows program"
[ "$(head -c 2 "$work/Setup.exe")" = "MZ" ] || fail "the .exe is no Windows program"

# The licences of what the Windows player holds.
wine "$work/Show.scr" --licenses | tr -d '\r' >"$work/licences.txt"
for title in Glimmerfold stb_truetype "MinGW-w64 runtime" "libstdc++ and libgcc"; do
  grep -qxF "$title" "$work/licences.txt" || fail "--licenses lacks $title"
done

# 1. /s shows scene 0: the middle of the screen turns red; a key ends it with code 0.
wine "$work/Show.scr" /s >"$work/show.out" 2>"$work/show.err" &
show=$!
red() { [ "$(pixel 640 300)" = "255 0 0" ]; }
wait_for 300 red || { cat "$work/show.err"; fail "/s did not draw scene 0 (pixel: $(pixel 640 300))"; }
echo "scene 0 on screen"
xwd -root -silent | /usr/bin/convert xwd:- "$work/screenshot.png"
# The caption is drawn over the picture: white pixels in the bottom middle.
white=$(/usr/bin/convert "$work/screenshot.png" -crop 1280x200+0+824 -fill black +opaque white \
  -format '%[fx:mean*w*h]' info:)
[ "${white%.*}" -gt 20 ] || fail "no caption under the picture ($white white pixels)"
echo "caption drawn ($white white pixels)"
xdotool key --clearmodifiers a
status=0
wait_for 100 bash -c "! kill -0 $show 2>/dev/null" || fail "the show did not end on a key"
wait "$show" || status=$?
[ "$status" -eq 0 ] || { cat "$work/show.err"; fail "the show ended with $status"; }
echo "ended on a key"

# 2. /c opens the settings dialog, named after the screen saver; Escape closes it.
wine "$work/Show.scr" /c >"$work/settings.out" 2>&1 &
settings=$!
wait_for 300 xdotool search --name "^Wine Test Saver$" >/dev/null || fail "/c opened no dialog"
echo "settings dialog open"
press_until_gone "$settings" "^Wine Test Saver$" Escape || fail "the dialog did not close"
wait "$settings" || fail "the settings ended with an error"

# /p without a window shows the preview in a window of its own, named after the screen saver.
wine "$work/Show.scr" /p >"$work/preview.out" 2>&1 &
preview=$!
wait_for 300 xdotool search --onlyvisible --name "^Wine Test Saver - Preview$" >/dev/null ||
  fail "/p showed no preview"
echo "preview window open"
kill "$preview" 2>/dev/null || true
wait "$preview" 2>/dev/null || true
wineserver -k >/dev/null 2>&1 || true

# 3. The installer: --list, then --yes installs and sets the current screen saver.
wine "$work/Setup.exe" --list | tr -d '\r' >"$work/list.txt"
grep -q "^InstallTitle: Install it$" "$work/list.txt" || { cat "$work/list.txt"; fail "--list"; }
wine "$work/Setup.exe" --yes | tr -d '\r' >"$work/install.txt" || fail "--yes failed"
cat "$work/install.txt"
installed=$(sed -n 's/.* was installed as \(.*\) and is now the screen saver\./\1/p' \
  "$work/install.txt")
[ -n "$installed" ] || fail "the installer did not say where"
# The installed file is the screen saver inside the installer, byte for byte.
read -r offset size < <(sed -n 's/^Screen saver: offset \([0-9]*\), size \([0-9]*\)$/\1 \2/p' \
  "$work/list.txt")
tail -c +$((offset + 1)) "$work/Setup.exe" | head -c "$size" >"$work/inside.scr"
cmp -s "$(winepath -u "$installed")" "$work/inside.scr" || fail "the installed file differs"
case "$installed" in
  *\\AppData\\Local\\Glimmerfold\\*) ;;
  *) fail "installed outside the user's local folder: $installed" ;;
esac
wine reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE | tr -d '\r' >"$work/reg.txt"
grep -qi "SCRNSAVE.EXE.*REG_SZ.*\.scr" "$work/reg.txt" || { cat "$work/reg.txt"; fail "registry"; }
# Windows starts the value as a command line without quoting it: it holds the short (8.3) form
# of the installed path, which has no blanks where the long one has them ("Screen Savers"), and
# names the same file.
current=$(grep -i "SCRNSAVE.EXE" "$work/reg.txt" | sed 's/.*REG_SZ[[:space:]]*//')
case "$current" in
  *" "*) fail "the current screen saver is the long path, with blanks: $current" ;;
esac
[ "$(winepath -u "$current")" -ef "$(winepath -u "$installed")" ] ||
  fail "the current screen saver $current is not the installed $installed"
echo "installed and current: $(grep -i scrnsave "$work/reg.txt")"
wine "$work/Setup.exe" --no | tr -d '\r' | grep -q "Nothing was installed." || fail "--no"
# Started as a user starts it: the question box, OK (Return) installs, a box says so.
rm "$(winepath -u "$installed")"
wine "$work/Setup.exe" >"$work/setup.out" 2>&1 &
setup=$!
wait_for 300 xdotool search --onlyvisible --name "^Install it$" >/dev/null || fail "no question"
press_until_gone "$setup" "^Install it$" Return || fail "the installer's boxes stayed"
wait "$setup" || fail "the installer ended with an error: $(cat "$work/setup.out")"
[ -f "$(winepath -u "$installed")" ] || fail "OK in the question box installed nothing"
echo "installed through the question box"

# 4. A damaged screen saver: a message box says what is wrong; the program ends with an error.
head -c -3 "$work/Show.scr" >"$work/Damaged.scr"
wine "$work/Damaged.scr" /s >"$work/damaged.out" 2>"$work/damaged.err" &
damaged=$!
wait_for 300 xdotool search --name "^Damaged.scr$" >/dev/null || fail "no message box"
echo "message box: $(tr -d '\r' <"$work/damaged.err")"
grep -q "Damaged.scr" "$work/damaged.err" || fail "the message names no file"
status=0
press_until_gone "$damaged" "^Damaged.scr$" Return || fail "the message box stayed"
wait "$damaged" || status=$?
[ "$status" -ne 0 ] || fail "a damaged screen saver ended with 0"
echo "damaged file: exit $status"
echo "all Windows program checks passed"
