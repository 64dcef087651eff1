#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B "${ZIRUZ_BUILD_DIR:-build}" -G Ninja "$@"
cmake --build "${ZIRUZ_BUILD_DIR:-build}"
