#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite:
#   1. the normal build (BUILD_DIR, default build) and its tests;
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize) and the
#      same tests again;
#   3. the Windows cross build's tests and scan under Wine (tools/windows-test.sh);
#   4. a run of every fuzz target that is the same on every run of the same tree
#      (tools/fuzz.sh --fixed: a fixed seed and number of inputs, about 30 seconds each).
# Stops at the first failure with a non-zero exit status. JOBS limits the parallel jobs.
# QUARVEL_TEST_QUICK=1 runs the first two steps only.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
sanitize=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
jobs=${JOBS:-$(nproc)}

# Window tests run without a display.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi

"$top/tools/setup-debian.sh"

passed=0
# Runs ctest in a build folder and adds its count of passed tests.
run_ctest() {
  local log
  log=$(mktemp)
  local status=0
  ctest --test-dir "$1" --output-on-failure -j "$jobs" 2>&1 | tee "$log" || status=$?
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  [[ $status -eq 0 && -n "$count" ]] || exit 1
  passed=$((passed + count))
}

echo "== build: $build"
JOBS=$jobs "$top/tools/build.sh" "$build"
echo "== tests: $build"
run_ctest "$build"

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer: $sanitize"
JOBS=$jobs "$top/tools/build.sh" "$sanitize" -DQUARVEL_SANITIZE=ON
echo "== tests: $sanitize"
run_ctest "$sanitize"

if [[ "${QUARVEL_TEST_QUICK:-0}" != 1 ]]; then
  echo "== Windows: cross build, tests and scan under Wine"
  BUILD_DIR=$build JOBS=$jobs "$top/tools/windows-test.sh"
  echo "== fuzzing: every target, from a fixed seed for a fixed number of inputs"
  "$top/tools/fuzz.sh" --fixed
fi

echo "suite: $passed passed, 0 failed"
