#!/usr/bin/env bash
# Renders every game sprite to PNG and lays them out on one labelled sheet.
# Needs rsvg-convert (librsvg2-bin) and montage (imagemagick); both are only
# for looking at the art, the game itself loads the SVG files directly.
# Usage: tools/art/contact_sheet.sh [OUT_DIR]   (default: build/art)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
src="$root/content/sprites/game"
out="${1:-$root/build/art}"
tile="${TILE:-160}"
rm -rf "$out/png"
mkdir -p "$out/png"
labels=()
while IFS= read -r f; do
  rel="${f#"$src"/}"
  name="${rel%.svg}"
  png="$out/png/${name//\//__}.png"
  # Fit the longer side into the tile so tall and wide sprites stay readable.
  read -r w h < <(sed -n 's/.*viewBox="0 0 \([0-9.]*\) \([0-9.]*\)".*/\1 \2/p' "$f" | head -n1)
  if [ "${w%.*}" -ge "${h%.*}" ]; then size=(-w "$tile"); else size=(-h "$tile"); fi
  rsvg-convert "${size[@]}" -o "$png" "$f"
  labels+=("$png")
done < <(find "$src" -name '*.svg' | sort)
# Checkerboard backing makes transparent edges and white shapes visible.
/usr/bin/montage "${labels[@]}" \
  -label '%t' -set label '%t' \
  -background '#d8d2c8' -fill '#3a2a20' -pointsize 11 \
  -geometry "${tile}x${tile}+6+6" -tile 8x \
  "$out/contact_sheet.png"
echo "$out/contact_sheet.png (${#labels[@]} sprites)"
