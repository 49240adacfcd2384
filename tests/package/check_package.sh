#!/usr/bin/env bash
# Builds the Debian package from a built tree with CPack (nothing is compiled), unpacks it and
# checks its files and fields; then starts the unpacked tool and the program with a home folder
# of its own, where the first start must put the data into $HOME/Varnolith.
# Usage: check_package.sh BUILD_DIR. Exit 77 (skipped) when dpkg-deb or the package set-up is
# missing.
set -euo pipefail
build="$(cd "$1" && pwd)"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" 2>/dev/null || true)"
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null || [ -z "$version" ]; then
  echo "dpkg-deb, dpkg-shlibdeps or the package set-up of the build is missing: skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
arch="$(dpkg --print-architecture)"
deb="$work/out/varnolith_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

info="$(dpkg-deb -I "$deb")"
field() { printf '%s\n' "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = varnolith ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# The long description says more than the summary, in lines of its own.
description="$(printf '%s\n' "$info" | sed -n '/^ Description: /,$p')"
summary="$(printf '%s\n' "$description" | sed -n '1s/^ Description: //p')"
long="$(printf '%s\n' "$description" | sed '1d' | sed 's/^  *//')"
[ "$(printf '%s\n' "$long" | wc -w)" -ge 40 ] || fail "long description too short: $long"
printf '%s\n' "$long" | grep -qxF "$summary" && fail "long description repeats the summary"
[[ "$(field Maintainer)" != *@varnolith.de* ]] || fail "made-up address in Maintainer"
depends="$(field Depends)"
for dependency in fonts-liberation qt6-qpa-plugins libqt6widgets6 libqt6printsupport6 libc6; do
  [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done

files="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort)"
expected="$(sort <<'LIST'
/usr/bin/varnolith
/usr/bin/varnolith-tool
/usr/share/applications/de.varnolith.Varnolith.desktop
/usr/share/metainfo/de.varnolith.Varnolith.metainfo.xml
/usr/share/icons/hicolor/scalable/apps/de.varnolith.Varnolith.svg
/usr/share/icons/hicolor/48x48/apps/de.varnolith.Varnolith.png
/usr/share/icons/hicolor/128x128/apps/de.varnolith.Varnolith.png
/usr/share/icons/hicolor/256x256/apps/de.varnolith.Varnolith.png
/usr/share/doc/varnolith/README.md
/usr/share/doc/varnolith/copyright
LIST
)"
missing="$(comm -13 <(printf '%s\n' "$files") <(printf '%s\n' "$expected"))"
[ -z "$missing" ] || fail "missing in the package: $missing"
stray="$(printf '%s\n' "$files" | grep -v -e '^/usr/bin/' -e '^/usr/share/' || true)"
[ -z "$stray" ] || fail "files outside /usr/bin and /usr/share: $stray"

root="$work/root"
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
  # Hints count too: two main categories put the program twice into the menu.
  validation="$(desktop-file-validate "$root/usr/share/applications/de.varnolith.Varnolith.desktop" 2>&1)" \
    || fail "desktop entry: $validation"
  [ -z "$validation" ] || fail "desktop entry: $validation"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/de.varnolith.Varnolith.metainfo.xml" > "$work/as.log" 2>&1 \
    || { cat "$work/as.log"; fail "metainfo"; }
fi

# The licence: GPL-3.0-or-later in the copyright file and the metainfo, no placeholder.
copyright="$root/usr/share/doc/varnolith/copyright"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "copyright: no GPL-3.0-or-later"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "copyright: no reference to the licence text"
grep -qi -e proprietary -e 'all rights reserved' -e '@varnolith.de' "$copyright" && fail "copyright: placeholder left"
top="$(cd "$(dirname "$0")/../.." && pwd)"
grep -q 'Version 3, 29 June 2007' "$top/COPYING" || fail "COPYING lacks the text of the GPL version 3"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$root/usr/share/metainfo/de.varnolith.Varnolith.metainfo.xml" || fail "metainfo: project_license"

[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/varnolith-tool" --version)" = "varnolith-tool $version" ] \
  || fail "varnolith-tool --version"
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/varnolith" --version)" = "Varnolith $version" ] \
  || fail "varnolith --version"

# The first start shows its messages and waits; the data folder is there before the first one.
home="$work/home"
mkdir -p "$home"
env -u VARNOLITH_PROGRAM_FOLDER HOME="$home" QT_QPA_PLATFORM=offscreen "$root/usr/bin/varnolith" \
  < /dev/null > "$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  [ -d "$home/Varnolith" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ -d "$home/Varnolith" ] || { cat "$work/run.log"; fail "no data folder \$HOME/Varnolith"; }
[ "$(ls "$root/usr/bin")" = "$(printf 'varnolith\nvarnolith-tool')" ] || fail "files written beside the executable"
echo "package $deb: fine"
