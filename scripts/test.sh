#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the ordinary
# build, then the build with AddressSanitizer and UndefinedBehaviorSanitizer.
# WAVENEST_NO_SANITIZE=1 skips the second. The GUI tests run on the offscreen
# platform and, as the ctest label x11, once more on private X servers with a
# window manager that tests/support/run-on-x11.sh starts for each program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

WAVENEST_BUILD_DIR=build scripts/build.sh -DWAVENEST_TESTS=ON -DWAVENEST_BENCH=ON -DWAVENEST_SANITIZE=OFF
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300

if [ "${WAVENEST_NO_SANITIZE:-0}" != 1 ]; then
  WAVENEST_BUILD_DIR=build-sanitize scripts/build.sh -DWAVENEST_SANITIZE=ON -DWAVENEST_TESTS=ON -DWAVENEST_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 600
fi
