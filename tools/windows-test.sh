#!/usr/bin/env bash
# Builds Quarvel for 64-bit Windows with Debian's MinGW-w64 cross compiler and runs its
# tests under Wine, on an X server of its own:
#   tools/windows-test.sh
# 1. installs what is missing (the cross compiler, zlib for it, GoogleTest's sources, Wine,
#    Wine's fonts, Xvfb, dpkg-dev, ImageMagick);
# 2. starts Xvfb and, in a throw-away Wine prefix, Wine, with Wine's fonts copied in and a
#    virtual desktop, while the next step runs;
# 3. builds minizip, pugixml and zstd from Debian's source packages
#    (tools/windows-libraries.sh, kept in WINDOWS_BUILD_DIR/windows-libraries), and
#    cross-builds into WINDOWS_BUILD_DIR (default build-mingw; GoogleTest is built there
#    from /usr/src/googletest); then one Wine process is started that lives for the whole
#    run, so that no test waits for Wine's start or end;
# 4. runs every test under Wine with ctest (the core's, the object file commands', the
#    Windows libraries', a Win32 dialog driven by window messages, the program's dialogs
#    driven by window messages, and the check that each .exe imports only system DLLs);
# 5. takes a screenshot of the test dialog on the X screen and has a tool save pictures
#    of the program's dialogs (WINDOWS_BUILD_DIR/screenshots);
# 6. writes the sample ObjData folder and scans it with quarvel-cli.exe under Wine and
#    with the native quarvel-cli of BUILD_DIR (default build; built when missing), and
#    fails when their rows differ (paths aside).
# The X server, Wine and the prefix are gone at the end, also after a failure. JOBS limits
# the parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WINDOWS_BUILD_DIR:-$top/build-mingw}
native=${BUILD_DIR:-$top/build}
jobs=${JOBS:-$(nproc)}
started=$(date +%s%N)
elapsed() {  # the time since the start, in seconds with one decimal
  local tenths=$((($(date +%s%N) - started) / 100000000))
  echo "$((tenths / 10)).$((tenths % 10)) s"
}

"$top/tools/setup-debian.sh" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 fonts-wine \
  xvfb dpkg-dev imagemagick >/dev/null

# Debian's wine64 package puts the loader beside the server, not on PATH.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
[[ -x "$wine" ]] || { echo "no Wine loader found" >&2; exit 1; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d "${TMPDIR:-/tmp}/quarvel-windows-XXXXXX")
export WINEPREFIX=$work/wine-prefix
export WINEDEBUG=-all
# No Mono, no Gecko, no menu entries: nothing the tests need, and each would slow the start.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
# Wine names the build machine's files in the locale's character set: under the C
# locale it has none for a name such as "I\xE9.dat". C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8

xvfb_pid=
wine_start_pid=
wine_pids=()
cleanup() {
  local pid
  if [[ -n "$wine_start_pid" ]]; then
    kill "$wine_start_pid" 2>/dev/null || true
    wait "$wine_start_pid" 2>/dev/null || true
  fi
  for pid in "${wine_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -d "$WINEPREFIX" ]] && "$wineserver" -k >/dev/null 2>&1 || true  # this prefix's server only
  for pid in "${wine_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The X server: Xvfb picks a free display and names it on the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

# Wine starts while the libraries and the program build: the prefix, the fonts, the virtual desktop, then the
# long-lived process. Its log and exit status are looked at after the build.
start_wine() {
  local waited=0
  until [[ -s "$work/display" ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; return 1; }
    ((waited++ < 200)) || { echo "Xvfb did not start"; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 "$work/display")"
  "$wine" wineboot --init || return 1
  # Without its fonts in the prefix, Wine draws captions and buttons without letters.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  # A virtual desktop: every window lives in one X window, and hidden windows need no
  # round trip to a window manager (without one, each waits two seconds for it).
  cat >"$work/desktop.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"
EOF
  "$wine" regedit /S "Z:${work//\//\\}\\desktop.reg" || return 1
  # The desktop that wineboot made has no such setting: this Wine ends here (its
  # registry saved) and the next starts with the virtual desktop.
  "$wineserver" -k
}
(start_wine >"$work/wine-start.log" 2>&1; echo $? >"$work/wine-start.status") &
wine_start_pid=$!

echo "== Windows libraries from Debian's sources: $build/windows-libraries"
JOBS=$jobs "$top/tools/windows-libraries.sh" "$build/windows-libraries"

echo "== cross build for Windows: $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
  -DQUARVEL_WINDOWS_LIBRARIES="$build/windows-libraries/prefix" \
  -DQUARVEL_BUILD_GUI=OFF -DQUARVEL_BUILD_APP=ON -DQUARVEL_BUILD_OPS=ON -DQUARVEL_BUILD_BENCH=OFF \
  -DQUARVEL_GTEST_SOURCE_DIR=/usr/src/googletest >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log" >&2; exit 1; }
ninja -C "$build" -j "$jobs"

wait "$wine_start_pid" || true
if [[ "$(cat "$work/wine-start.status" 2>/dev/null)" != 0 ]]; then
  echo "Wine did not start:" >&2
  cat "$work/wine-start.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
# One Wine process for the whole run keeps the server and Wine's own services up, so a
# test neither starts them nor waits for them to end: a command shell that waits on its
# input, which nothing ever writes.
mkfifo "$work/hold"
exec {hold_fd}<>"$work/hold"
"$wine" cmd.exe <"$work/hold" >/dev/null 2>&1 &
wine_pids+=($!)
# Wine starts its helpers (the desktop, the services) with the first program that needs
# them, and they would keep that program's output open: started by a test, they would
# keep ctest waiting for that test to end. A window program run here starts them all.
"$wine" "$build/tests/windows/quarvel_window_smoke_tests.exe" </dev/null >/dev/null 2>&1 || true
echo "== Wine on display $DISPLAY, prefix $WINEPREFIX ($(elapsed) so far)"

echo "== tests under Wine: $build"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

echo "== screenshot of a Win32 dialog under Wine"
shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots/window-smoke.png"
as_windows_path() { echo "Z:${1//\//\\}"; }
"$wine" "$build/tests/windows/quarvel_window_smoke_tests.exe" --show \
  "$(as_windows_path "$work/shown")" "$(as_windows_path "$work/shot-taken")" &
shown_pid=$!
wine_pids+=("$shown_pid")
waited=0
until [[ -f "$work/shown" ]]; do
  kill -0 "$shown_pid" 2>/dev/null || { echo "the test dialog did not show" >&2; exit 1; }
  ((waited++ < 600)) || { echo "the test dialog did not show within 30 s" >&2; exit 1; }
  sleep 0.05
done
import -window root "$shots/window-smoke.png"
touch "$work/shot-taken"
wait "$shown_pid" || { echo "the test dialog did not end well" >&2; exit 1; }
echo "screenshot: $shots/window-smoke.png"

echo "== screenshots of the program's dialogs under Wine"
# The tool shows each dialog over a real object of the shared corpus (one of the test
# kit's without it) and saves what the screen shows of it as a BMP file.
dialog_shots=$work/dialog-shots
"$wine" "$build/tests/win32/dialogs/quarvel_win32_dialog_shots.exe" "$(as_windows_path "$dialog_shots")" \
  "$(as_windows_path "$top/../shared")" </dev/null >"$work/dialog-shots.log" 2>&1 \
  || { cat "$work/dialog-shots.log" >&2; echo "the dialogs' screenshots failed" >&2; exit 1; }
for picture in "$dialog_shots"/*.bmp; do
  png=$shots/dialog-$(basename "${picture%.bmp}").png
  convert "$picture" "$png"
  echo "screenshot: $png"
done

echo "== quarvel-cli.exe scan under Wine against the native quarvel-cli scan"
if [[ ! -f "$native/build.ninja" ]]; then
  cmake -S "$top" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/native.log" 2>&1 \
    || { cat "$work/native.log" >&2; exit 1; }
fi
ninja -C "$native" -j "$jobs" quarvel-cli quarvel-sample >"$work/native.log" 2>&1 \
  || { cat "$work/native.log" >&2; exit 1; }
folder=$work/ObjData
"$native/tests/quarvel-sample" "$folder" >/dev/null
windows_folder=$(as_windows_path "$folder")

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
echo "== Windows step: $(elapsed)"
exit $status
