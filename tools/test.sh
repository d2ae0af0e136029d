#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build (BUILD_DIR, default
# build) and one with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize).
# Stops at the first failure with a non-zero exit status. JOBS limits the parallel jobs.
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

echo "== build: $build"
JOBS=$jobs "$top/tools/build.sh" "$build"
echo "== tests: $build"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer: $sanitize"
JOBS=$jobs "$top/tools/build.sh" "$sanitize" -DQUARVEL_SANITIZE=ON
echo "== tests: $sanitize"
ctest --test-dir "$sanitize" --output-on-failure -j "$jobs"
