#!/usr/bin/env bash
# Fails when a file of the program's core includes a layer above its own, or
# anything of a platform.
#
# The core's layers, lowest first, and what each may include of the program:
#   base          base
#   speech        base, speech
#   conversation  base, speech, conversation (a reply is spoken through the Voice)
#   app           base, speech, conversation, app
# No layer includes platform/ nor a platform's own headers (<windows.h>, SAPI,
# GTK, GDK, GLib, espeak-ng, pocketsphinx, PulseAudio).
#
#   check-layers.sh [SOURCE_DIR]   (default: src)
set -euo pipefail

source_dir=${1:-src}
declare -A may_include=(
  [base]=" base "
  [speech]=" base speech "
  [conversation]=" base speech conversation "
  [app]=" base speech conversation app "
)
platform_header='^(windows\.h|sapi\.h|sphelper\.h|gtk/|gdk/|glib|gio/|espeak|pocketsphinx|pulse/)'

status=0
for layer in base speech conversation app; do
  if [ ! -d "$source_dir/$layer" ]; then
    echo "check-layers: no $source_dir/$layer" >&2
    exit 1
  fi
  while IFS= read -r -d '' file; do
    while IFS=: read -r line_number directive; do
      if [[ $directive =~ \"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        # A name without a folder is a file next to this one.
        [[ $target == */* ]] || continue
        top=${target%%/*}
        if [[ ${may_include[$layer]} != *" $top "* ]]; then
          echo "$file:$line_number: $layer may not include \"$target\""
          status=1
        fi
      elif [[ $directive =~ \<([^\>]+)\> ]]; then
        target=${BASH_REMATCH[1]}
        lower=$(printf '%s' "$target" | tr '[:upper:]' '[:lower:]')
        if [[ $lower =~ $platform_header ]]; then
          echo "$file:$line_number: $layer may not include the platform's <$target>"
          status=1
        fi
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
  done < <(find "$source_dir/$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0)
done
exit "$status"
