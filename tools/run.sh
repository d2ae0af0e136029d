#!/usr/bin/env bash
# Sets up, builds, and opens a folder of object files in the window program, or, where
# there is no display, checks it with quarvel-cli scan:
#   tools/run.sh            writes a sample ObjData folder into the build folder and uses it
#   tools/run.sh FOLDER     uses FOLDER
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
# The window program on the folder where there is a display (its own settings file in the
# build folder holds the folder for the path box); the command-line scan elsewhere.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  [[ -d "$folder" ]] && folder=$(cd "$folder" && pwd)
  settings=$build/run-settings.xml
  escaped=$(printf '%s' "$folder" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')
  printf '<QUARVEL><Options><ObjDataPath>%s</ObjDataPath></Options></QUARVEL>\n' "$escaped" >"$settings"
  QUARVEL_SETTINGS_FILE=$settings exec "$build/programs/quarvel"
fi
echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are empty): checking $folder with quarvel-cli instead." >&2
exec "$build/programs/quarvel-cli" scan "$folder"
