#!/usr/bin/env bash
# Installs what Varnolith needs to build, run and test from Debian's packages, if missing; the
# packages named as arguments too (a script that needs one more tool names it).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libgl-dev
  libqt6printsupport6 qt6-image-formats-plugins qt6-translations-l10n
  libbenchmark-dev libsodium-dev
  fonts-liberation fontconfig
  xvfb xauth poppler-utils python3-dbfread
  clang libclang-rt-14-dev
  ccache
  dpkg-dev desktop-file-utils appstream
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
