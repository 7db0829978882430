#!/usr/bin/env bash
# Installs the Debian package in a clean Debian 12 root (debootstrap --variant=minbase) and
# tries it there: `apt-get install ./glimmerfold_*.deb` pulls what it needs from the Debian
# archive, `glimmerfold --version` and `glimmerfold --build` of a small project work, and
# `apt-get remove glimmerfold` leaves none of its files behind. Needs root, debootstrap and
# the network; took 3 min 45 s here (most of it debootstrap and apt), so it is run on request,
# not with the tests.
#
#   sudo scripts/test-package.sh [BUILD_DIR]   (makes the package first with scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-_build}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
bash scripts/package.sh "$build" >/dev/null
deb="$(ls -t "$build"/glimmerfold_*.deb | head -1)"

root="$(mktemp -d /var/tmp/glimmerfold-root-XXXXXX)"
chmod 755 "$root" # apt's own user reads its downloads there
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
step() { echo "== $* ($(date +%T))"; }

step "debootstrap minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg -L glimmerfold | sort >"$root/tmp/files"

step "glimmerfold --version"
in_root glimmerfold --version

step "glimmerfold --build"
mkdir -p "$root/tmp/show"
# A 2 x 2 24-bit bitmap: the file header, the info header, two rows of two pixels each.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\xff\x00\x00\x00\xff\x00\x00\xff\xff\xff\x00\x00' \
  >"$root/tmp/show/red.bmp"
printf '[Picture]\nImageCount=1\n[Pictures]\nFile0=/tmp/show/red.bmp\n' >"$root/tmp/show/show.ini"
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp glimmerfold --import-ini \
  /tmp/show/show.ini /tmp/show/show.sca
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp glimmerfold --build \
  /tmp/show/show.sca --output /tmp/show/show.scr
# Read whole: grep -q may leave before the listing is written and fail the pipeline.
listing=$(in_root /tmp/show/show.scr --list)
[[ $listing == *"picture of scene 1"* ]] || { echo "$listing"; exit 1; }
echo "built and listed /tmp/show/show.scr"

step "apt-get remove glimmerfold"
in_root apt-get remove -y -qq glimmerfold >/dev/null
left=()
while read -r f; do
  # Folders shared with other packages (/usr, /usr/share, ...) stay; files and the
  # package's own folders go.
  if [ -e "$root$f" ] && { [ ! -d "$root$f" ] || [[ "$f" == *glimmerfold* ]]; }; then
    left+=("$f")
  fi
done <"$root/tmp/files"
if [ "${#left[@]}" -ne 0 ]; then
  echo "left behind:" "${left[@]}" >&2
  exit 1
fi
echo "nothing of glimmerfold is left"
step "done"
