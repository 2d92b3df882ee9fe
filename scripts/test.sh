#!/usr/bin/env bash
# Builds and runs every test twice: the normal build in build/, then under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, so memory errors are caught where they are made.
# The sanitizer build compiles every source of the game on its own, not in batches, so a file
# that uses something it does not include fails there (a batch would lend it its neighbours'
# includes); of the two builds it is the one that costs the least extra that way. Test programs
# are compiled in batches in both builds.
# Passing tests print nothing; the failed ones are listed as they fail and their output is
# printed again at the very end, after both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# The content tests play whole games: the car game's every level many times over, and the tile
# game's bots through their modes on several seeds. They check designer data and run the same
# code as the tests around them, and would take minutes under the sanitizers.
content_tests="Levels/LevelContent.*:Seeds/*Autoplay*:Seed/Game1LongRunTest.*"  # GoogleTest filter patterns

cat <<EOF
scripts/test.sh: two builds, each followed by its tests
  1. normal build in build/ (optimized, sources compiled in batches): all tests
  2. sanitizer build in build-sanitize/ (AddressSanitizer + UndefinedBehaviorSanitizer, every
     source of the game compiled on its own): all tests but the content tests ($content_tests),
     which play whole games and would take minutes under the sanitizers
A build shows its progress by tenths and any compiler message; passing tests print nothing,
failed tests are listed and their output follows at the end.

EOF
bash scripts/setup.sh

# Configures and builds $1 with the CMake flags that follow; a failed build stops the script.
build() {
  local dir=$1
  shift
  echo "== build ($dir/)"
  cmake -S . -B "$dir" -G Ninja -DKELTO_WERROR=ON "$@" >/dev/null
  if ! cmake --build "$dir" -j "$jobs" 2>&1 | tee "$dir/build-output.txt" | awk '
      /^\[[0-9]+\/[0-9]+\] / { split(substr($1, 2), n, "/"); tenth = int(n[1] * 10 / n[2])
                             if (tenth > shown) { shown = tenth; printf "   %d%% built\n", tenth * 10; fflush() }
                             next }
      { print; fflush() }'; then
    echo "== the build in $dir/ failed (whole output: $dir/build-output.txt)"
    exit 1
  fi
}

failed_logs=()
# Runs the tests of $1 with the ctest flags that follow: prints the failed ones and the summary.
run_tests() {
  local dir=$1
  shift
  local log="$dir/test-output.txt"
  echo "== tests ($dir/)"
  if ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" >"$log" 2>&1; then
    grep -E '^[0-9]+% tests passed' "$log"
  else
    grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Failed|Not Run)' "$log" || true
    grep -E '^[0-9]+% tests passed' "$log" || echo "ctest failed; see $log"
    failed_logs+=("$log")
  fi
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTO_UNITY_BUILD=ON
run_tests build

# One process per test program here (see KELTO_TEST_CASES_APART): the level content tests are
# left out by GoogleTest's filter rather than by ctest's names.
build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKELTO_SANITIZE=ON -DKELTO_UNITY_BUILD=OFF -DKELTO_TEST_CASES_APART=OFF
# The GL driver is unloaded before the leak check runs, which leaves its process-lifetime
# allocations without a library name to suppress them by; loading it up front keeps it mapped.
gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
GTEST_FILTER="-$content_tests" LD_PRELOAD="$gl_driver" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests build-sanitize

if [ ${#failed_logs[@]} -eq 0 ]; then
  echo "== all tests passed"
  exit 0
fi
for log in "${failed_logs[@]}"; do
  echo
  echo "== output of the failed tests ($log)"
  # The log without the lines of tests that started or passed: what the failed tests printed,
  # then ctest's summary and its list of failures.
  grep -vE '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' "$log"
done
exit 1
