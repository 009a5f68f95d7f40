#!/bin/sh
# build-fuzzers.sh SOURCE_DIR BUILD_DIR: configures (once) and builds the
# libFuzzer targets with clang-14 in a tree of their own.
set -eu
source_dir=$1
build_dir=$2
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DQIDUO_FUZZ=ON -DQIDUO_BUILD_TESTS=OFF -DQIDUO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target date_time_fuzzer texts_fuzzer
