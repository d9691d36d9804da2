#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer on) into
# build-fuzz/ and runs each of them in turn on its seed corpus, for the
# seconds given first (else FUZZ_SECONDS, else 60); further arguments go to
# every libFuzzer run.
#
#   scripts/fuzz.sh 300          each target for five minutes
#
# New inputs go to build-fuzz/corpus/<target>, the seeds stay as they are;
# an input that crashes a target is kept as build-fuzz/artifacts/<target>-crash-*.
# The script fails when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
scripts/install-deps.sh --fuzz
build_dir=build-fuzz
cmake -S . -B "$build_dir" -G Ninja -DWAVENEST_FUZZ=ON -DWAVENEST_GUI=OFF -DWAVENEST_TESTS=OFF \
  -DWAVENEST_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" > "$build_dir.configure.log" 2>&1 \
  || { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" --parallel 8 --target LoadFromFile_fuzz ImportBookmarks_fuzz IniData_fuzz
mkdir -p "$build_dir/artifacts"

failed=()
# fuzz TARGET SEEDS [LIBFUZZER OPTIONS...]
fuzz() {
  local target=$1 seeds=$2
  shift 2
  mkdir -p "$build_dir/corpus/$target"
  echo "== $target: $seconds s"
  local status=0
  "$build_dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -artifact_prefix="$build_dir/artifacts/$target-" "$@" "$build_dir/corpus/$target" "$seeds" &
  local pid=$!
  wait "$pid" || status=$?
  # A target removes its scratch folder when it ends; one that crashed
  # cannot, so its folder (named by its process id) goes here.
  rm -rf /dev/shm/wavenest-fuzz-"$pid"-* "${TMPDIR:-/tmp}"/wavenest-fuzz-"$pid"-*
  [ "$status" -eq 0 ] || failed+=("$target")
}

fuzz LoadFromFile fuzz/corpus/LoadFromFile -max_len=65536 "$@"
# Past 64 KiB, so that the readers fill their buffer more than once.
fuzz ImportBookmarks tests/data/import -max_len=200000 "$@"
fuzz IniData fuzz/corpus/IniData "$@"

if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in $build_dir/artifacts/)"
  exit 1
fi
echo "No faults found."
