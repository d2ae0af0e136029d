#!/usr/bin/env bash
# Builds the core, quarvel-cli and the core's unit tests for 64-bit Windows with Debian's
# MinGW-w64 cross compiler and runs them under Wine, without a display:
#   tools/windows-test.sh
# 1. installs what is missing (the cross compiler, zlib for it, GoogleTest's sources, Wine);
# 2. cross-builds into WINDOWS_BUILD_DIR (default build-mingw; GoogleTest is built there
#    from /usr/src/googletest);
# 3. runs the unit tests under Wine with ctest;
# 4. writes the sample ObjData folder and scans it with quarvel-cli.exe under Wine and
#    with the native quarvel-cli of BUILD_DIR (default build; built when missing), and
#    fails when their rows differ (paths aside).
# Wine gets a prefix of its own in a temporary folder, removed at the end. JOBS limits the
# parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$top/build-mingw}
native=${BUILD_DIR:-$top/build}
jobs=${JOBS:-$(nproc)}

"$top/tools/setup-debian.sh" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 >/dev/null

# Debian's wine64 package puts the loader beside the server, not on PATH.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
[[ -x "$wine" ]] || { echo "no Wine loader found" >&2; exit 1; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-wine-XXXXXX")
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# Wine names the build machine's files in the locale's character set: under the C
# locale it has none for a name such as "I\xE9.dat". C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-windows-XXXXXX")
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true  # this prefix's server only
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
echo "== Wine prefix: $WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1 || true

echo "== cross build for Windows: $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
  -DQUARVEL_BUILD_GUI=OFF -DQUARVEL_BUILD_APP=OFF -DQUARVEL_BUILD_OPS=OFF -DQUARVEL_BUILD_BENCH=OFF \
  -DQUARVEL_GTEST_SOURCE_DIR=/usr/src/googletest >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; exit 1; }
ninja -C "$build" -j "$jobs"

echo "== tests under Wine: $build"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== quarvel-cli.exe scan under Wine against the native quarvel-cli scan"
if [[ ! -f "$native/build.ninja" ]]; then
  cmake -S "$top" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/native.log" 2>&1 \
    || { cat "$work/native.log" >&2; exit 1; }
fi
ninja -C "$native" -j "$jobs" quarvel-cli quarvel-sample >"$work/native.log" 2>&1 \
  || { cat "$work/native.log" >&2; exit 1; }
folder=$work/ObjData
"$native/tests/quarvel-sample" "$folder" >/dev/null
# Wine shows the build machine's root folder as drive Z:.
windows_folder="Z:${folder//\//\\}"

status=0
scan() {  # scan NAME FORMAT [OPTION...]: both programs, their output and exit status
  local name=$1
  shift
  local native_exit=0 windows_exit=0
  "$native/programs/quarvel-cli" scan "$@" "$folder" >"$work/$name.native" 2>/dev/null || native_exit=$?
  "$wine" "$build/programs/quarvel-cli.exe" scan "$@" "$windows_folder" >"$work/$name.windows" 2>/dev/null \
    || windows_exit=$?
  if [[ $native_exit -ne $windows_exit ]]; then
    echo "scan $*: exit status $native_exit natively, $windows_exit under Wine" >&2
    status=1
  fi
}
# The table names files, not paths: it must be the same to the byte.
scan table --format table
# The TSV rows carry every field, with --all also the files not listed; the path column
# (14) is cut to the file name.
scan tsv --format tsv --all
for side in native windows; do
  awk -F'\t' 'BEGIN { OFS = "\t" } NR > 1 { n = split($14, part, /[\\\/]/); $14 = part[n] } { print }' \
    "$work/tsv.$side" >"$work/tsv-names.$side"
done
for name in table tsv-names; do
  if ! diff -u "$work/$name.native" "$work/$name.windows" >"$work/$name.diff"; then
    echo "quarvel-cli.exe under Wine differs from the native quarvel-cli ($name):" >&2
    cat "$work/$name.diff" >&2
    status=1
  fi
done
rows=$(($(wc -l <"$work/tsv.native") - 1))
if [[ $rows -lt 1 ]]; then
  echo "the sample folder gave no rows" >&2
  status=1
fi
[[ $status -eq 0 ]] && echo "quarvel-cli.exe scan under Wine: the same $rows rows as the native quarvel-cli"
exit $status
