#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh BUILD_DIR [CMAKE_OPTION...]
# JOBS (default: the number of processors) limits the parallel compile jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
ninja -C "$build" -j "${JOBS:-$(nproc)}"
