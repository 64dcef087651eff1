#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step), optimised
# (Release) unless the arguments name another -DCMAKE_BUILD_TYPE, such as Debug.
# ZIRUZ_BUILD_DIR names another folder; ZIRUZ_BUILD_TARGETS builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ZIRUZ_BUILD_DIR:-build}
# A folder configured as Debug before goes back to Release when no build type is given.
build_type=(-DCMAKE_BUILD_TYPE=Release)
for argument in "$@"; do
  case $argument in -DCMAKE_BUILD_TYPE=*) build_type=() ;; esac
done
cmake -S . -B "$dir" -G Ninja "${build_type[@]}" "$@"
# shellcheck disable=SC2086 # the targets are a list
cmake --build "$dir" ${ZIRUZ_BUILD_TARGETS:+--target $ZIRUZ_BUILD_TARGETS}
