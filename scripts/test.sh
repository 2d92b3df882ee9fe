#!/usr/bin/env bash
# Builds and runs every test twice: the normal build in build/, then under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, so memory errors are caught where they are made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== build (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build with sanitizers (build-sanitize/)"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELTO_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
echo "== tests with sanitizers"
# The level content tests play every level many times over: they check designer data, run the
# same code as the tests around them, and would take minutes under the sanitizers.
content_tests="^Levels/LevelContent\."
# The GL driver is unloaded before the leak check runs, which leaves its process-lifetime
# allocations without a library name to suppress them by; loading it up front keeps it mapped.
gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
LD_PRELOAD="$gl_driver" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E "$content_tests"
