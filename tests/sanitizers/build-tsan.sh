#!/bin/sh
# build-tsan.sh SOURCE_DIR BUILD_DIR: configures (once) and builds, with
# ThreadSanitizer, the two programs that drive the speech and dictation
# threads: the speech probe and the live dictation tests.
set -eu
source_dir=$1
build_dir=$2
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  flags="-fsanitize=thread -fno-omit-frame-pointer -O1 -g"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIDUO_WERROR=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
fi
cmake --build "$build_dir" --target qiduo_speech_probe qiduo_dictation_live_tests
