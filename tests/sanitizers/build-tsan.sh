#!/bin/sh
# build-tsan.sh SOURCE_DIR: configures and builds, with ThreadSanitizer, the
# two programs that drive the speech and dictation threads (the speech probe
# and the live dictation tests) in the tree of the tsan preset,
# SOURCE_DIR/build/linux/tsan.
set -eu
cd "$1"
cmake --preset tsan && cmake --build --preset tsan
