#!/usr/bin/env bash
# Builds Quarvel for 64-bit Windows with Debian's MinGW-w64 cross compiler and runs its
# tests under Wine, on an X server of its own:
#   tools/windows-test.sh
# 1. installs what is missing (the cross compiler, zlib for it, GoogleTest's sources, Wine,
#    Wine's fonts, Xvfb, dpkg-dev, ImageMagick);
# 2. starts Xvfb and, in a throw-away Wine prefix, Wine, with Wine's fonts copied in and a
#    virtual desktop, while the next steps run;
# 3. builds, in the native build folder BUILD_DIR (default build; configured when
#    missing), quarvel-artwork, which draws the Windows program's icon and flags as the Qt
#    program draws them, and the native quarvel-cli and sample folder writer;
# 4. builds minizip, pugixml, zstd and libpng from Debian's source packages
#    (tools/windows-libraries.sh, kept in WINDOWS_BUILD_DIR/windows-libraries), and
#    cross-builds into WINDOWS_BUILD_DIR (default build-mingw; GoogleTest is built there
#    from /usr/src/googletest), the Win32 window program quarvel.exe included; then one
#    Wine process is started that lives for the whole run, so that no test waits for
#    Wine's start or end, and a second, fresh prefix is made for the download's test;
# 5. runs every test under Wine with ctest (the core's, the object file commands', the
#    Windows libraries', a Win32 dialog driven by window messages, the program's main
#    window and its dialogs driven by window messages, and the check that each .exe
#    imports only system DLLs);
# 6. takes screenshots on the X screen (WINDOWS_BUILD_DIR/screenshots): the test dialog,
#    the main window over the sample folder and over the shared corpus's folders (at the size of a first run and made larger),
#    over a tree of the shared corpus's DAT files and OpenRCT2 object files checked with
#    Subfolders ticked, and, by a tool, the program's dialogs;
# 7. writes the sample ObjData folder and scans it with quarvel-cli.exe under Wine and
#    with the native quarvel-cli, and fails when their rows differ (paths aside); then
#    the same with --recursive over the mixed tree (with a link back to its top), which
#    must give one row per object file and name the samples that share an identifier;
# 8. writes the download (tools/package-windows.sh), unpacks it in the fresh prefix and
#    runs both programs there: quarvel-cli.exe scans the sample folder, quarvel.exe starts
#    and is closed by a message, writing its settings file.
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
fresh_pid=
wine_pids=()
cleanup() {
  local pid
  for pid in "$wine_start_pid" "$fresh_pid"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -d "$work/fresh-prefix" ]] && WINEPREFIX=$work/fresh-prefix "$wineserver" -k >/dev/null 2>&1 || true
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

echo "== native tools: $native"
if [[ ! -f "$native/build.ninja" ]]; then
  cmake -S "$top" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/native.log" 2>&1 \
    || { cat "$work/native.log" >&2; exit 1; }
fi
ninja -C "$native" -j "$jobs" quarvel-artwork quarvel-cli quarvel-sample >"$work/native.log" 2>&1 \
  || { cat "$work/native.log" >&2; exit 1; }

echo "== Windows libraries from Debian's sources: $build/windows-libraries"
JOBS=$jobs "$top/tools/windows-libraries.sh" "$build/windows-libraries"

echo "== cross build for Windows: $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
  -DQUARVEL_WINDOWS_LIBRARIES="$build/windows-libraries/prefix" \
  -DQUARVEL_BUILD_GUI=OFF -DQUARVEL_BUILD_APP=ON -DQUARVEL_BUILD_OPS=ON -DQUARVEL_BUILD_BENCH=OFF \
  -DQUARVEL_BUILD_WIN32=ON -DQUARVEL_ARTWORK_TOOL="$native/programs/quarvel-artwork" \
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
# The download is tried in a prefix of its own, made while the tests run.
fresh=$work/fresh-prefix
(WINEPREFIX=$fresh "$wine" wineboot --init >"$work/fresh.log" 2>&1 && WINEPREFIX=$fresh "$wineserver" -w; \
  echo $? >"$work/fresh.status") &
fresh_pid=$!

echo "== tests under Wine: $build"
# Now and then, on a loaded machine, Wine fails to start a test program at all (no
# output, no time taken): a test that fails is run once more, and ctest's log shows it.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2

echo "== screenshots under Wine"
shots=$build/screenshots
mkdir -p "$shots"
rm -f "$shots"/*.png
as_windows_path() { echo "Z:${1//\//\\}"; }
# show NAME PROGRAM [ARG...]: runs a program that shows a window, writes the file named by
# its second-last argument when it is drawn and ends when the last one exists; the X
# screen goes to NAME.png, cut to the place the ready file names when it names one.
show() {
  local name=$1
  shift
  rm -f "$work/shown" "$work/shot-taken"
  "$wine" "$@" "$(as_windows_path "$work/shown")" "$(as_windows_path "$work/shot-taken")" &
  local shown_pid=$!
  wine_pids+=("$shown_pid")
  local waited=0
  until [[ -f "$work/shown" ]]; do
    kill -0 "$shown_pid" 2>/dev/null || { echo "$name: the window did not show" >&2; exit 1; }
    ((waited++ < 1200)) || { echo "$name: the window did not show within 60 s" >&2; exit 1; }
    sleep 0.05
  done
  sleep 0.3
  local place
  place=$(tr -d '\r' <"$work/shown")
  if [[ -n "$place" ]]; then
    read -r x y w h <<<"$place"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$name.png"
  else
    import -window root "$shots/$name.png"
  fi
  touch "$work/shot-taken"
  wait "$shown_pid" || { echo "$name: the program did not end well" >&2; exit 1; }
  echo "screenshot: $shots/$name.png"
}
show window-smoke "$build/tests/windows/quarvel_window_smoke_tests.exe" --show
sample=$work/sample-ObjData
"$native/tests/quarvel-sample" "$sample" >/dev/null
# The main window at its first run's size, and made larger.
for mode in show show-resized; do
  suffix=${mode#show}
  show "main-window-sample$suffix" "$build/tests/win32/main/quarvel_win32_tests.exe" "--$mode" \
    "$(as_windows_path "$sample")"
  corpus=$top/../shared/corpus
  for part in "$corpus"/*/; do
    [[ -d "$part" ]] || continue
    part=${part%/}
    show "main-window-corpus-$(basename "$part")$suffix" "$build/tests/win32/main/quarvel_win32_tests.exe" "--$mode" \
      "$(as_windows_path "$(cd "$part" && pwd)")"
  done
done
# A tree of DAT files and OpenRCT2's own object files (.parkobj files, loose .json files,
# object folders), checked with the Subfolders box ticked; the scan below compares it too.
tree=$work/mixed-tree
mkdir -p "$tree/rct2"
for part in "$top/../shared/corpus"/*/; do
  [[ -d "$part" ]] && cp -r "${part%/}" "$tree/rct2/"
done
[[ -d "$top/../shared/objects-openrct2" ]] && cp -r "$top/../shared/objects-openrct2" "$tree/"
# A link back to the top, as a user's folder may hold one: Wine shows it as a folder, and
# the walk must know it for the top by its identity and not loop (Wine's own calls make
# no links a test could make).
ln -s .. "$tree/rct2/back-to-top"
show main-window-tree-subfolders "$build/tests/win32/main/quarvel_win32_tests.exe" --show-subfolders \
  "$(as_windows_path "$tree")"

# What the status line and the keyboard show: during and after a Check, the menu the
# menu key shows at the selected row, after Archive and after Delete; at 96 and at 144 DPI.
set_dpi() {
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
for dpi in 96 144; do
  [[ $dpi == 96 ]] || set_dpi "$dpi"
  for step in checking checked menu archived deleted; do
    steps=$work/steps-$dpi-$step
    rm -rf "$steps"
    "$native/tests/quarvel-sample" "$steps" >/dev/null
    show "main-window-$step-${dpi}dpi" "$build/tests/win32/main/quarvel_win32_tests.exe" --show-step "$step" \
      "$(as_windows_path "$steps")"
  done
done
set_dpi 96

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

echo "== quarvel-cli.exe scan --recursive of a mixed tree under Wine against the native one"
# The rows of the tree made for the screenshots: each row's path is cut to its path below
# the tree and every path in the rows (the path and details columns, the table's files)
# written with '/'; the rows are compared as sorted lines, since '\' and '/' sort apart.
tree_status=0
tree_scan() {  # tree_scan NAME [OPTION...]: both programs over the tree, normalized and sorted
  local name=$1
  shift
  local native_exit=0 windows_exit=0
  "$native/programs/quarvel-cli" scan --recursive "$@" "$tree" >"$work/tree-$name.native" 2>/dev/null \
    || native_exit=$?
  "$wine" "$build/programs/quarvel-cli.exe" scan --recursive "$@" "$(as_windows_path "$tree")" \
    >"$work/tree-$name.windows" 2>/dev/null || windows_exit=$?
  if [[ $native_exit -ne $windows_exit ]]; then
    echo "scan --recursive $*: exit status $native_exit natively, $windows_exit under Wine" >&2
    tree_status=1
  fi
  local side
  for side in native windows; do
    tr -d '\r' <"$work/tree-$name.$side" | if [[ $name == tsv ]]; then
      awk -F'\t' 'BEGIN { OFS = "\t" } NR > 1 { gsub(/\\\\/, "/", $14); sub(/^.*\/mixed-tree\//, "", $14);
        gsub(/\\\\/, "/", $15) } { print }'
    else
      tr '\\' '/'
    fi | LC_ALL=C sort >"$work/tree-$name-sorted.$side"
  done
  if ! diff -u "$work/tree-$name-sorted.native" "$work/tree-$name-sorted.windows" >"$work/tree-$name.diff"; then
    echo "quarvel-cli.exe scan --recursive under Wine differs from the native quarvel-cli ($name):" >&2
    cat "$work/tree-$name.diff" >&2
    tree_status=1
  fi
}
tree_scan table --format table
tree_scan tsv --format tsv --all
tree_rows=$(($(wc -l <"$work/tree-tsv.native") - 1))
tree_files=$(find "$tree" -type f \( -iname '*.dat' -o -iname '*.pob' -o -iname '*.parkobj' -o -iname '*.json' \) | wc -l)
if [[ $tree_rows -ne $tree_files ]]; then
  echo "the mixed tree holds $tree_files object files, but the scan gave $tree_rows rows" >&2
  tree_status=1
fi
for identifier in rct2.ride.funcake rct2.music.rock1 rct2.station.space rct2.terrain_edge.ice \
  rct1ll.scenario_meta.micro_park; do
  conflicts=$(awk -F'\t' -v id="$identifier" '$19 == id && $15 ~ /Same identifier as .*: which one OpenRCT2 keeps is not predictable/' \
    "$work/tree-tsv-sorted.windows" | wc -l)
  if [[ $conflicts -ne 2 ]]; then
    echo "quarvel-cli.exe scan --recursive: $conflicts rows of $identifier name the conflict, not 2" >&2
    tree_status=1
  fi
done
if [[ $tree_status -eq 0 ]]; then
  echo "quarvel-cli.exe scan --recursive under Wine: the same $tree_rows rows of the mixed tree as the native quarvel-cli"
else
  status=1
fi

echo "== the download, unpacked and run in a fresh Wine prefix"
zip=$(DIST_DIR=$work/dist "$top/tools/package-windows.sh" "$build")
wait "$fresh_pid" || true
if [[ "$(cat "$work/fresh.status" 2>/dev/null)" != 0 ]]; then
  echo "the fresh Wine prefix could not be made:" >&2
  cat "$work/fresh.log" >&2
  exit 1
fi
unpacked=$fresh/drive_c/Quarvel
mkdir -p "$unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$unpacked"
package=$(basename "$zip" .zip)
for file in quarvel.exe quarvel-cli.exe README.txt LICENSE.txt; do
  [[ -f "$unpacked/$package/$file" ]] || { echo "the download lacks $file" >&2; status=1; }
done
grep -q 'Copyright (c) 2026-2027 the Quarvel developers' "$unpacked/$package/LICENSE.txt" 2>/dev/null ||
  { echo "the download's LICENSE.txt is not the project's licence" >&2; status=1; }
in_fresh() { WINEPREFIX=$fresh "$wine" "$@"; }
# A Windows user asks for help with /?.
help_exit=0
help_text=$(in_fresh "C:\\Quarvel\\$package\\quarvel-cli.exe" '/?' 2>/dev/null) || help_exit=$?
if [[ $help_exit -ne 0 || "$help_text" != "Usage: quarvel-cli COMMAND"* ]]; then
  echo "quarvel-cli.exe /? exited $help_exit and said: $(head -c 300 <<<"$help_text")" >&2
  status=1
fi
fresh_exit=0
in_fresh "C:\\Quarvel\\$package\\quarvel-cli.exe" scan --format tsv --all "$windows_folder" >"$work/fresh-scan.tsv" \
  2>/dev/null || fresh_exit=$?
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 1 { n = split($14, part, /[\\\/]/); $14 = part[n] } { print }' \
  "$work/fresh-scan.tsv" >"$work/fresh-scan-names.tsv"
native_exit=0
"$native/programs/quarvel-cli" scan --format tsv --all "$folder" >/dev/null 2>&1 || native_exit=$?
if ! diff -q "$work/tsv-names.native" "$work/fresh-scan-names.tsv" >/dev/null || [[ $fresh_exit -ne $native_exit ]]; then
  echo "quarvel-cli.exe of the download: other rows or exit status ($fresh_exit, natively $native_exit):" >&2
  diff -u "$work/tsv-names.native" "$work/fresh-scan-names.tsv" >&2 || true
  status=1
fi
# The window program starts, shows its window and ends with Cancel (2) when a message
# closes it, leaving its settings in the user's local application data.
in_fresh "C:\\Quarvel\\$package\\quarvel.exe" >/dev/null 2>&1 &
program_pid=$!
wine_pids+=("$program_pid")
closer_exit=0
in_fresh "$build/tests/win32/main/quarvel_win32_tests.exe" --close-window Quarvel >/dev/null 2>&1 || closer_exit=$?
program_exit=0
wait "$program_pid" || program_exit=$?
settings=$(find "$fresh/drive_c/users" -path '*AppData/Local/Quarvel.xml' 2>/dev/null | head -n 1)
if [[ $closer_exit -ne 0 || $program_exit -ne 2 || -z "$settings" ]]; then
  echo "quarvel.exe of the download: window closed $closer_exit, exit status $program_exit, settings '${settings}'" >&2
  status=1
else
  echo "the download: quarvel-cli.exe gives the native rows, quarvel.exe ran and wrote ${settings#"$fresh/"}"
fi
WINEPREFIX=$fresh "$wineserver" -k >/dev/null 2>&1 || true
echo "== Windows step: $(elapsed)"
exit $status
