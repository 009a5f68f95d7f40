#!/bin/sh
# build-fuzzers.sh SOURCE_DIR: configures and builds the libFuzzer targets
# with clang-14 in the tree of the fuzz preset, SOURCE_DIR/build/linux/fuzzers.
set -eu
cd "$1"
cmake --preset fuzz && cmake --build --preset fuzz
