#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as WAVENEST_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WAVENEST_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "$@" > "$build_dir.configure.log" 2>&1 || { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" --parallel "$(nproc)"
