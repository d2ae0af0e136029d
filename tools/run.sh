#!/usr/bin/env bash
# Sets up, builds, and checks a folder of object files with quarvel-cli scan:
#   tools/run.sh            writes a sample ObjData folder into the build folder and scans it
#   tools/run.sh FOLDER     scans FOLDER
# BUILD_DIR (default: build) is the build folder; JOBS limits the compile jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/tools/setup-debian.sh"
mkdir -p "$build"
if ! "$top/tools/build.sh" "$build" >"$build/run-build.log" 2>&1; then
  cat "$build/run-build.log" >&2
  exit 1
fi

if [[ $# -gt 0 ]]; then
  folder=$1
else
  folder=$build/sample/ObjData
  rm -rf "$folder"
  mkdir -p "$folder"
  "$build/tests/quarvel-sample" "$folder" >/dev/null
fi
exec "$build/cli/quarvel-cli" scan "$folder"
