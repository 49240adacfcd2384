#!/usr/bin/env bash
# Installs the Debian package on a clean Debian system as a teacher does, with
# `apt-get install ./varnolith_<version>_<arch>.deb`, and starts it there as an ordinary user:
# `--version` and `--help`; the first start in an empty home folder, which must create
# ~/Varnolith and wait at its first message; and a start over a program folder with a class and
# a grade list, whose main window must come up under a virtual X server and end the program with
# exit code 0 when its close box is pressed.
#
# The clean system is a minimal root made by debootstrap (installed here when missing) from the
# Debian mirror that apt uses on this machine, in a temporary folder that is removed afterwards.
# Needs root, network access to the mirror and a few minutes.
#
# Usage: scripts/package-install-check.sh [BUILD_DIR | PACKAGE.deb]
#   BUILD_DIR (default build/test): a configured and built tree, packed with CPack as the test
#   package_deb does; PACKAGE.deb: a package made before (scripts/package.sh).
#   VARNOLITH_DEBIAN_MIRROR names another mirror.
# As the CTest test package_install (label package-install) it runs only when
# VARNOLITH_INSTALL_CHECK=1 is set and is skipped (exit 77) otherwise.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = "--only-if-enabled" ]; then
  shift
  if [ "${VARNOLITH_INSTALL_CHECK:-}" != 1 ]; then
    echo "installing on a clean Debian root takes minutes and the network: set VARNOLITH_INSTALL_CHECK=1; skipped"
    exit 77
  fi
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "debootstrap, chroot and mount need root: skipped"
  exit 77
fi
target="${1:-$top/build/test}"

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

bash "$top/scripts/setup-deps.sh" debootstrap

work="$(mktemp -d /var/tmp/varnolith-install.XXXXXX)"
root="$work/root"
cleanup() {
  for mounted in "$root/proc"; do
    if mountpoint -q "$mounted" 2>/dev/null; then
      umount "$mounted" || umount -l "$mounted" || true
    fi
  done
  if mountpoint -q "$root/proc" 2>/dev/null; then
    echo "left $work in place: $root/proc is still mounted" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# The package.
if [[ "$target" == *.deb ]]; then
  deb="$(cd "$(dirname "$target")" && pwd)/$(basename "$target")"
  [ -f "$deb" ] || fail "no package $target"
else
  build="$(cd "$target" && pwd)"
  [ -f "$build/CPackConfig.cmake" ] || fail "$build is no configured build tree"
  step "packing $build with CPack"
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; }
  deb="$(ls "$work"/out/varnolith_*.deb)"
fi
version="$(dpkg-deb -f "$deb" Version)"
echo "package: $deb (version $version)"

# The mirror and suite of this machine's apt: the first "deb" entry of the release, and the
# security entry when there is one.
. /etc/os-release
suite="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"
uri_of_suite() {
  local wanted="$1" found=""
  if compgen -G "/etc/apt/sources.list.d/*.sources" > /dev/null; then
    found="$(awk -v suite="$wanted" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^Types:/) { sub(/^Types:[ \t]*/, "", line); types = " " line " " }
          if (line ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", line); uris = line }
          if (line ~ /^Suites:/) { sub(/^Suites:[ \t]*/, "", line); suites = " " line " " }
        }
        if (index(types, " deb ") && index(suites, " " suite " ")) { split(uris, u, " "); print u[1]; exit }
      }' /etc/apt/sources.list.d/*.sources)"
  fi
  if [ -z "$found" ] && [ -f /etc/apt/sources.list ]; then
    found="$(awk -v suite="$wanted" '
      $1 == "deb" { n = 2; if ($2 ~ /^\[/) { while (n <= NF && $n !~ /\]$/) n++; n++ }
                    if ($(n + 1) == suite) { print $n; exit } }' /etc/apt/sources.list)"
  fi
  printf '%s' "$found"
}
mirror="${VARNOLITH_DEBIAN_MIRROR:-$(uri_of_suite "$suite")}"
mirror="${mirror:-http://deb.debian.org/debian}"
security="$(uri_of_suite "$suite-security")"
echo "mirror: $mirror ($suite)${security:+, security: $security}"

step "debootstrap --variant=minbase $suite"
debootstrap --variant=minbase "$suite" "$root" "$mirror" > "$work/debootstrap.log" 2>&1 \
  || { tail -n 30 "$work/debootstrap.log"; fail "debootstrap"; }
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [ -z "$security" ] || echo "deb $security $suite-security main"
} > "$root/etc/apt/sources.list"
# No service of a package starts inside the root.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" > "$work/install.log" 2>&1 \
  || { tail -n 40 "$work/install.log"; fail "apt-get install"; }
grep -E '^(Need to get|[0-9]+ upgraded, [0-9]+ newly installed)' "$work/install.log" || true
[ "$(in_root dpkg-query -W -f='${Status} ${Version}' varnolith)" = "install ok installed $version" ] \
  || fail "varnolith $version is not installed"

user=lehrer
home="/home/$user"
in_root useradd --create-home --shell /bin/bash "$user"
as_user() {
  chroot --userspec="$user:$user" "$root" env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

step "varnolith --version and --help as $user"
[ "$(as_user QT_QPA_PLATFORM=offscreen varnolith --version)" = "Varnolith $version" ] || fail "varnolith --version"
as_user QT_QPA_PLATFORM=offscreen varnolith --help > "$work/help.txt" || fail "varnolith --help: exit code $?"
grep -q '^Aufruf: varnolith' "$work/help.txt" || { cat "$work/help.txt"; fail "varnolith --help"; }
[ "$(as_user varnolith-tool --version)" = "varnolith-tool $version" ] || fail "varnolith-tool --version"

step "first start as $user (offscreen)"
as_user QT_QPA_PLATFORM=offscreen varnolith < /dev/null > "$work/first.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [ -d "$root$home/Varnolith" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/first.log"; fail "the first start ended instead of waiting at its message"; }
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -d "$root$home/Varnolith" ] || { cat "$work/first.log"; fail "the first start made no $home/Varnolith"; }
[ "$(stat -c %u "$root$home/Varnolith")" = "$(chroot "$root" id -u "$user")" ] \
  || fail "$home/Varnolith does not belong to $user"
echo "first start: $home/Varnolith created, the program waits at its first message"

step "start over a class and a grade list as $user (X server), closed by the close box"
cp -p "$top"/tests/data/print-overall/* "$root$home/Varnolith/"
chroot "$root" chown -R "$user:$user" "$home/Varnolith"
export VARNOLITH_ROOT="$root" VARNOLITH_USER="$user" VARNOLITH_HOME="$home"
xvfb-run -a -s "-ac -screen 0 1280x900x24" python3 - "$top/scripts" <<'PY' || fail "start under X"
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from startstop import X11, windows_named, close_window

display = X11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
root, user, home = os.environ["VARNOLITH_ROOT"], os.environ["VARNOLITH_USER"], os.environ["VARNOLITH_HOME"]
command = ["chroot", "--userspec=%s:%s" % (user, user), root, "env", "-i", "HOME=" + home,
           "USER=" + user, "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "DISPLAY=" + os.environ["DISPLAY"],
           "QT_QPA_PLATFORM=xcb", "varnolith"]
started = time.time()
process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
shown = None
while process.poll() is None and time.time() - started < 60:
    found = windows_named(display, "Varnolith  Schuljahr")
    if found:
        shown = time.time() - started
        time.sleep(1)
        for window in found:
            close_window(display, window)
        break
    time.sleep(0.05)
try:
    code = process.wait(timeout=30)
except subprocess.TimeoutExpired:
    process.kill()
    code = process.wait()
output = process.stdout.read().decode("utf-8", "replace")
if shown is None:
    sys.exit("no main window within 60 s (exit code %s)\n%s" % (code, output))
print("main window after %.1f s; closed by its close box; exit code %d" % (shown, code))
if code != 0:
    sys.exit("exit code %d\n%s" % (code, output))
PY
[ -z "$(find "$root$home/Varnolith" -newer "$work/help.txt" -name '*.n07' -o -newer "$work/help.txt" -name '*.quk')" ] \
  || fail "closing the main window wrote a data file"
echo "package $(basename "$deb") installed on a clean $suite root and started as $user: fine"
