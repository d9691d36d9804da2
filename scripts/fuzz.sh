#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer on) into
# build-fuzz/ and runs the database-file fuzzer on its seed corpus for
# FUZZ_SECONDS seconds (60 unless set). Arguments go to libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
build_dir=build-fuzz
cmake -S . -B "$build_dir" -G Ninja -DWAVENEST_FUZZ=ON -DWAVENEST_GUI=OFF -DWAVENEST_TESTS=OFF \
  -DWAVENEST_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" > "$build_dir.configure.log" 2>&1 \
  || { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" --parallel 8 --target LoadFromFile_fuzz
# New inputs go to a corpus of the build; the seeds in fuzz/corpus stay as they are.
mkdir -p "$build_dir/corpus/LoadFromFile"
"$build_dir/fuzz/LoadFromFile_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65536 -timeout=10 \
  "$@" "$build_dir/corpus/LoadFromFile" fuzz/corpus/LoadFromFile
