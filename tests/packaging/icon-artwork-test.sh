#!/usr/bin/env bash
# The Linux theme icons and the Windows icon are one artwork: every image of
# qiduo.ico must equal, pixel for pixel, the theme PNG of the same size, and
# the theme must hold the usual sizes.
#
#   icon-artwork-test.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
ico=$source_dir/src/platform/win32/resources/qiduo.ico
theme=$source_dir/data/icons/hicolor
status=0

for size in 16 22 24 32 48 64 128 256; do
  png=$theme/${size}x${size}/apps/qiduo.png
  if [ ! -f "$png" ]; then echo "FAIL: no ${size}x${size} theme icon" >&2; status=1; continue; fi
  geometry=$(identify -format '%wx%h' "$png")
  [ "$geometry" = "${size}x${size}" ] || { echo "FAIL: $png is $geometry" >&2; status=1; }
done

frames=$(identify -format '%p %w\n' "$ico")
[ -n "$frames" ] || { echo "FAIL: cannot read $ico" >&2; exit 1; }
sizes=""
while read -r index width; do
  sizes+=" $width"
  png=$theme/${width}x${width}/apps/qiduo.png
  if [ ! -f "$png" ]; then echo "FAIL: the ${width}-pixel Windows icon has no theme PNG" >&2; status=1; continue; fi
  # Pixels that differ in any channel, alpha included.
  differing=$(compare -metric AE "${ico}[$index]" "$png" null: 2>&1 || true)
  if [ "$differing" = 0 ]; then
    echo "same: ${width}x${width}"
  else
    echo "FAIL: ${width}x${width} differs from the theme PNG in $differing pixels" >&2
    status=1
  fi
done <<<"$frames"
for size in 16 32 48 256; do
  case " $sizes " in *" $size "*) ;; *) echo "FAIL: qiduo.ico has no ${size}-pixel image" >&2; status=1 ;; esac
done
exit "$status"
