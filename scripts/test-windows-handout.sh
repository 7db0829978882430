#!/usr/bin/env bash
# Windows screen savers and installers fit to hand out, under Wine on a private X server: the
# tool builds a .scr and an .exe signed with a certificate of the test's own certificate
# authority (made here with openssl); osslsigncode verifies both and the screen saver inside the
# installer; wrestool reads back their manifest, version resource, string 1 and icon; the tool
# lists them; the signed .scr shows scene 0 full screen; the signed .exe installs a screen saver
# that is itself signed and listed among the installed programs, replaces a running one at the
# next sign-in, and --uninstall leaves the registry and the folder as they were; a show named CON
# installs as CON_.scr; a wrong password stops the build, says why and leaves no file.
# Usage: test-windows-handout.sh TOOL WORK_FOLDER WINE_PREFIX
set -euo pipefail
tool=$1
work=$2
export WINEPREFIX=$3
source "$(dirname "$0")/wine-session.sh"

# The test's own certificate authority and a code-signing certificate it issued, as a .pfx
# locked with a password kept in a file.
pki="$work/pki"
mkdir -p "$pki"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pki/ca.key" -out "$pki/ca.pem" -days 2 \
  -subj "/CN=Glimmerfold Test CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>"$pki/log" || fail "openssl: the CA"
openssl req -newkey rsa:2048 -nodes -keyout "$pki/signer.key" -out "$pki/signer.csr" \
  -subj "/CN=Glimmerfold Test Signer" 2>>"$pki/log" || fail "openssl: the request"
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
  >"$pki/signer.ext"
openssl x509 -req -in "$pki/signer.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca.key" -set_serial 2 \
  -days 2 -extfile "$pki/signer.ext" -out "$pki/signer.pem" 2>>"$pki/log" ||
  fail "openssl: the certificate"
echo "a test's own password" >"$pki/password.txt"
echo "not the password" >"$pki/wrong.txt"
openssl pkcs12 -export -inkey "$pki/signer.key" -in "$pki/signer.pem" -certfile "$pki/ca.pem" \
  -out "$pki/signer.pfx" -passout "file:$pki/password.txt" 2>>"$pki/log" || fail "openssl: the .pfx"

media="$work/media"
mkdir -p "$media"
/usr/bin/convert -size 64x48 xc:'#ff0000' "BMP3:$media/red.bmp"
cat >"$work/project.ini" <<INI
[Picture]
ImageCount=1
[Pictures]
File0=$media/red.bmp
File0Size=2
File0SceneDuration=30
[ExitOption]
ExitOnMouseMove=0
ExitOnKeyPress=1
[CustomizeSettingDlg]
ScreensaverName=Signed Test Saver
Company=Test Company
INI
"$tool" --import-ini "$work/project.ini" "$work/project.sca" >/dev/null
sign=(--sign-pkcs12 "$pki/signer.pfx" --sign-password-file "$pki/password.txt")
"$tool" --build "$work/project.sca" --output "$work/Show.scr" --target windows "${sign[@]}" \
  >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the signed .scr"; }
"$tool" --build "$work/project.sca" --output "$work/Setup.exe" --target windows "${sign[@]}" \
  --title "Install it" >>"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the signed .exe"; }

# 1. Both verify with the test's certificate authority, and so does the screen saver inside.
for f in Show.scr Setup.exe; do
  osslsigncode verify -CAfile "$pki/ca.pem" -in "$work/$f" >"$work/verify-$f.txt" 2>&1 ||
    { cat "$work/verify-$f.txt"; fail "$f does not verify"; }
  grep -q "Signature verification: ok" "$work/verify-$f.txt" || fail "$f: no verified signature"
  ! grep -q "invalid PE checksum" "$work/verify-$f.txt" || fail "$f: wrong PE checksum"
done
echo "the signed .scr and .exe verify"

# 2. Their resources: the manifest, the version resource and string 1 with the show's name,
# and the icon. Texts in resources are UTF-16.
utf8() { iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | tr -cd '[:print:]\n'; }
for f in Show.scr Setup.exe; do
  wrestool -l "$work/$f" >"$work/resources-$f.txt" || fail "wrestool cannot read $f"
  wrestool -x --raw --type=24 "$work/$f" >"$work/manifest-$f.xml"
  grep -q "PerMonitorV2" "$work/manifest-$f.xml" || fail "$f: no per-monitor DPI awareness"
  grep -q "true/pm" "$work/manifest-$f.xml" || fail "$f: no dpiAware fallback"
  grep -q "Microsoft.Windows.Common-Controls" "$work/manifest-$f.xml" || fail "$f: no common controls 6"
  grep -q "<activeCodePage[^>]*>UTF-8<" "$work/manifest-$f.xml" || fail "$f: no UTF-8 code page"
  wrestool -x --raw --type=16 "$work/$f" | utf8 >"$work/version-$f.txt"
  grep -qx "Signed Test Saver" "$work/version-$f.txt" || { cat "$work/version-$f.txt"; fail "$f: the version resource has no product name"; }
  grep -qx "Test Company" "$work/version-$f.txt" || fail "$f: the version resource names no company"
  grep -q "ProductName$" "$work/version-$f.txt" || fail "$f: no ProductName"
  grep -qE "^[0-9]{4}\.[0-9]+\.[0-9]+\.[0-9]+$" "$work/version-$f.txt" || fail "$f: no version"
  wrestool -x --type=14 --name=1 "$work/$f" >"$work/icon-$f.ico"
  [ "$(icotool -l "$work/icon-$f.ico" | wc -l)" -eq 4 ] || fail "$f: no icon of four sizes"
done
wrestool -x --raw --type=6 --name=1 "$work/Show.scr" | utf8 >"$work/strings.txt"
grep -qx "Signed Test Saver" "$work/strings.txt" || fail "string 1 is not the show's name"
grep -qx "Installs the screen saver Signed Test Saver" "$work/version-Setup.exe.txt" ||
  fail "the installer does not say what it installs"
# The icon is the red picture: the 16-pixel image's middle is red.
wrestool -x --raw --type=3 --name=4 "$work/Show.scr" >"$work/icon16.png"
[ "$(identify -format '%wx%h' "$work/icon16.png")" = "16x16" ] || fail "no 16-pixel icon"
[ "$(/usr/bin/convert "$work/icon16.png" -crop 1x1+8+8 -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')" = "255 0 0" ] ||
  fail "the icon is not the show's picture"
echo "manifest, version ($(grep -E '^[0-9]{4}\.' "$work/version-Show.scr.txt" | head -1)), string 1 and icon read back"

# 3. The tool lists them as what they are: the show, not the bare player.
"$tool" --list "$work/Show.scr" >"$work/list-scr.txt" 2>&1 || { cat "$work/list-scr.txt"; fail "--list of the .scr"; }
grep -q "picture of scene 1" "$work/list-scr.txt" || { cat "$work/list-scr.txt"; fail "--list shows no scene"; }
grep -q "^Signature: certificate table at offset" "$work/list-scr.txt" || fail "--list shows no signature"
"$tool" --list "$work/Setup.exe" >"$work/list-exe.txt" 2>&1 || { cat "$work/list-exe.txt"; fail "--list of the .exe"; }
[ "$(grep -c "^Signature: " "$work/list-exe.txt")" -eq 2 ] || { cat "$work/list-exe.txt"; fail "--list: the .exe and its .scr are both signed"; }
"$tool" --extract "$work/Show.scr" "$work/extracted" >/dev/null || fail "--extract"
cmp -s "$work/extracted/scene0-picture.bmp" "$media/red.bmp" || fail "--extract gave another picture"
echo "listed and extracted"

# 4. The signed screen saver plays: scene 0 fills the screen red; a key ends it.
wine "$work/Show.scr" /s >"$work/show.out" 2>"$work/show.err" &
show=$!
red() { [ "$(pixel 640 300)" = "255 0 0" ]; }
wait_for 300 red || { cat "$work/show.err"; fail "the signed .scr did not draw scene 0"; }
xdotool key --clearmodifiers a
wait_for 100 bash -c "! kill -0 $show 2>/dev/null" || fail "the show did not end on a key"
wait "$show" || fail "the signed show ended with an error: $(cat "$work/show.err")"
echo "the signed .scr plays"
wineserver -k >/dev/null 2>&1 || true

# 5. The signed installer installs a signed screen saver, with an entry in the installed-programs
# list; --uninstall puts the registry and the folder back as they were. What an earlier run left
# in the shared Wine folder goes first; a screen saver of another program is the current one.
wine "$work/Setup.exe" --uninstall --yes >/dev/null 2>&1 || true
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\previous.scr' /f >/dev/null
local_folder=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
snapshot() {
  for v in SCRNSAVE.EXE ScreenSaveActive; do
    wine reg query 'HKCU\Control Panel\Desktop' /v "$v" 2>/dev/null | tr -d '\r' | grep -i "$v" || echo "$v unset"
  done
  # A key that is absent and one left empty are the same to Windows, which has both keys from
  # the start (a fresh Wine prefix may not): only their values count.
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -v -e '^$' -e 'Unable to find' || true
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' 2>/dev/null | tr -d '\r' |
    grep -v -e '^$' -e 'Unable to find' || true
  find "$local_folder/Glimmerfold" 2>/dev/null | sort || true
}
snapshot >"$work/before.txt"
wine "$work/Setup.exe" --yes | tr -d '\r' >"$work/install.txt" || fail "--yes failed"
installed=$(sed -n 's/.* was installed as \(.*\) and is now the screen saver\./\1/p' "$work/install.txt")
[ -n "$installed" ] || { cat "$work/install.txt"; fail "the installer did not say where"; }
cp "$(winepath -u "$installed")" "$work/inside-signed.scr"
osslsigncode verify -CAfile "$pki/ca.pem" -in "$(winepath -u "$installed")" >"$work/verify-installed.txt" 2>&1 ||
  { cat "$work/verify-installed.txt"; fail "the installed screen saver does not verify"; }
echo "installed, signed: $installed"
wine reg query "$uninstall_key\\Glimmerfold Signed Test Saver" | tr -d '\r' >"$work/entry.txt" ||
  fail "no entry in the installed-programs list"
grep -q "DisplayName.*REG_SZ.*Signed Test Saver" "$work/entry.txt" || { cat "$work/entry.txt"; fail "the entry has no name"; }
grep -q "Publisher.*REG_SZ.*Test Company" "$work/entry.txt" || fail "the entry names no publisher"
grep -q "EstimatedSize.*REG_DWORD" "$work/entry.txt" || fail "the entry has no size"
grep -q "DisplayIcon.*Signed Test Saver.scr,0" "$work/entry.txt" || fail "the entry has no icon"
uninstaller=$(sed -n 's/.*UninstallerFile[[:space:]]*REG_SZ[[:space:]]*//p' "$work/entry.txt")
grep -q 'UninstallString.*REG_SZ.*--uninstall "Signed Test Saver"' "$work/entry.txt" || fail "no uninstall command"
[ -f "$(winepath -u "$uninstaller")" ] || fail "no uninstaller at $uninstaller"
echo "entry in the installed-programs list: $(grep DisplayName "$work/entry.txt" | sed 's/^ *//')"

# A screen saver of the same name that runs cannot be replaced now: --yes has it replaced at
# the next sign-in, and says so.
wine "$installed" /s >"$work/running.out" 2>&1 &
running=$!
wait_for 300 red || fail "the installed screen saver did not start"
wine "$work/Setup.exe" --yes | tr -d '\r' >"$work/replace.txt" || fail "installing over a running one failed"
grep -q "is running right now: .* is replaced the next time you sign in to Windows" "$work/replace.txt" ||
  { cat "$work/replace.txt"; fail "no word of the running screen saver"; }
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' | tr -d '\r' >"$work/runonce.txt"
grep -q "Glimmerfold: Signed Test Saver.scr.*move /y" "$work/runonce.txt" || { cat "$work/runonce.txt"; fail "no replacement at the next sign-in"; }
echo "running: $(cat "$work/replace.txt")"
xdotool key --clearmodifiers a
wait_for 100 bash -c "! kill -0 $running 2>/dev/null" || fail "the running show did not end"
wait "$running" || true
# The new file waits beside the running one; uninstalling removes it and the command too.
cmp -s "$(winepath -u "$installed").part" "$work/inside-signed.scr" || fail "the new file does not wait beside the old one"

wine "$work/Setup.exe" --uninstall --yes | tr -d '\r' >"$work/uninstall.txt" || { cat "$work/uninstall.txt"; fail "--uninstall failed"; }
grep -qF 'Signed Test Saver was removed. The screen saver is C:\windows\previous.scr again.' "$work/uninstall.txt" ||
  { cat "$work/uninstall.txt"; fail "--uninstall did not say what it put back"; }
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "--uninstall left the registry or the folder changed"
echo "uninstalled: registry and folder as before"
wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f >/dev/null

# A show named CON installs as CON_.scr, and the installer says why.
sed 's/^ScreensaverName=.*/ScreensaverName=CON/' "$work/project.ini" >"$work/con.ini"
"$tool" --import-ini "$work/con.ini" "$work/con.sca" >/dev/null
"$tool" --build "$work/con.sca" --output "$work/Device.exe" --target windows >>"$work/build.log" 2>&1 || fail "building CON"
wine "$work/Device.exe" --yes | tr -d '\r' >"$work/con.txt" || { cat "$work/con.txt"; fail "CON did not install"; }
grep -q 'Windows keeps the name "CON" for a device. The screen saver is installed as "CON_.scr".' "$work/con.txt" ||
  { cat "$work/con.txt"; fail "no word of the reserved name"; }
con=$(sed -n 's/.* was installed as \(.*\) and is now the screen saver\./\1/p' "$work/con.txt")
[ -f "$(winepath -u "$con")" ] || fail "CON_.scr is not there"
wine "$work/Device.exe" --uninstall --yes >/dev/null || fail "CON did not uninstall"
echo "CON installed as $con and removed"

# 6. A wrong password stops the build with the reason and writes nothing.
status=0
"$tool" --build "$work/project.sca" --output "$work/Wrong.exe" --target windows \
  --sign-pkcs12 "$pki/signer.pfx" --sign-password-file "$pki/wrong.txt" >"$work/wrong.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a wrong password built"
grep -q "Wrong password" "$work/wrong.log" || { cat "$work/wrong.log"; fail "the reason is not given"; }
[ ! -e "$work/Wrong.exe" ] && [ ! -e "$work/Wrong.scr" ] || fail "a wrong password left a file"
echo "a wrong password: $(grep -o 'Cannot sign.*' "$work/wrong.log")"
echo "all hand-out checks passed"
