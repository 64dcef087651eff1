#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step).
# ZIRUZ_BUILD_DIR names another folder; ZIRUZ_BUILD_TARGETS builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ZIRUZ_BUILD_DIR:-build}
cmake -S . -B "$dir" -G Ninja "$@"
# shellcheck disable=SC2086 # the targets are a list
cmake --build "$dir" ${ZIRUZ_BUILD_TARGETS:+--target $ZIRUZ_BUILD_TARGETS}
