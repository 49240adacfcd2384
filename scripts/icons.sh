#!/usr/bin/env bash
# Renders the program's icon (desktop/icons/de.varnolith.Varnolith.svg) into the PNG sizes that
# the package installs. Run it after changing the SVG; needs rsvg-convert (librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/.." && pwd)/desktop/icons"
for size in 48 128 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$icons/de.varnolith.Varnolith.svg" \
    -o "$icons/${size}x${size}/de.varnolith.Varnolith.png"
done
