#!/usr/bin/env bash
# Builds the game into build/ and runs it with the given flags (see build/kelto --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/kelto "$@"
