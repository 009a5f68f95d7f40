#!/usr/bin/env bash
# Stands in for the user's browser: records every URL it is asked to open.
for url in "$@"; do printf '%s\n' "$url" >>"${BROWSER_LOG:-/tmp/qiduo-browser.log}"; done
