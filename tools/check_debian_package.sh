#!/usr/bin/env bash
# tools/check_debian_package.sh FILE.deb [CHROOT]
#
# Installs the package the way a user does, apt-get install ./FILE.deb, on a fresh Debian 12
# (a debootstrap minbase chroot, made in CHROOT or a temporary directory), then starts info
# by its menu entry's Exec line on an Xvfb of this machine and closes it with SIGTERM: it
# must show its window and leave with its farewell lines and status 0. First, lintian
# holds the package to Debian's policy: any error fails the check. Needs root, the
# network for deb.debian.org, and Debian's debootstrap, xvfb and lintian.
set -euo pipefail
deb=$(realpath "$1")
lintian --fail-on error --tag-display-limit 0 "$deb" >&2
root=${2:-$(mktemp -d /tmp/vorkelan-chroot-XXXXXX)}
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  umount "$root/tmp/.X11-unix" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
}
trap cleanup EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >&2
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
mount -t proc proc "$root/proc"
chroot "$root" /bin/sh -c "apt-get update -q && cd /root &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")" >&2

# The X server runs here; its socket is shared with the chroot.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

status=$(chroot "$root" /bin/sh -c "
  exec_line=\$(sed -n 's/^Exec=//p' /usr/share/applications/vorkelan-info.desktop)
  DISPLAY=:$display \$exec_line > /root/info.out 2> /root/info.err &
  pid=\$!
  sleep 2
  kill -TERM \$pid
  wait \$pid
  echo \$?")
cat "$root/root/info.err" >&2
lines=$(grep -c . "$root/root/info.out" || true)
if [ "$status" != 0 ] || [ "$lines" != 2 ]; then
  echo "check_debian_package: info from the menu ended with $status and $lines lines" >&2
  exit 1
fi
echo "check_debian_package: installed on Debian 12; info started from its menu entry and closed"
