#!/usr/bin/env bash
# Writes the Windows download from the cross build:
#   tools/package-windows.sh [WINDOWS_BUILD_DIR]
# dist/quarvel-<version>-windows-x64.zip with quarvel.exe and quarvel-cli.exe (their
# debugging information stripped), README.txt and, when the project has one, its licence.
# The version is the project's (CMake's project VERSION, as the build folder has it). The
# build folder (default build-mingw) must hold a finished cross build
# (tools/windows-test.sh makes one). Prints the path of the zip file.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${WINDOWS_BUILD_DIR:-$top/build-mingw}}
dist=${DIST_DIR:-$top/dist}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[[ -n "$version" ]] || { echo "package-windows: no configured build in $build" >&2; exit 1; }
for program in quarvel quarvel-cli; do
  [[ -f "$build/programs/$program.exe" ]] || { echo "package-windows: $build/programs/$program.exe is missing" >&2; exit 1; }
done
strip=$(command -v x86_64-w64-mingw32-strip || true)
[[ -n "$strip" ]] || { echo "package-windows: x86_64-w64-mingw32-strip is missing" >&2; exit 1; }

name=quarvel-$version-windows-x64
stage=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-package-XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name"
for program in quarvel quarvel-cli; do
  "$strip" -o "$stage/$name/$program.exe" "$build/programs/$program.exe"
done
sed "s/@VERSION@/$version/" "$top/res/win32/README.txt" | sed 's/$/\r/' >"$stage/$name/README.txt"
for licence in LICENSE LICENSE.txt COPYING; do
  if [[ -f "$top/$licence" ]]; then
    sed 's/$/\r/' "$top/$licence" >"$stage/$name/LICENSE.txt"
    break
  fi
done

mkdir -p "$dist"
zip=$dist/$name.zip
rm -f "$zip"
# The files in a folder of the package's name, with one fixed time, so the same build
# always gives the same zip file.
python3 - "$stage" "$name" "$zip" <<'PY'
import os, sys, zipfile
stage, name, out = sys.argv[1:]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
    for file in sorted(os.listdir(os.path.join(stage, name))):
        info = zipfile.ZipInfo(f"{name}/{file}", date_time=(2020, 1, 1, 0, 0, 0))
        info.external_attr = 0o644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(stage, name, file), "rb") as data:
            archive.writestr(info, data.read())
PY
echo "$zip"
