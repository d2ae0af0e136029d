#!/usr/bin/env bash
# Builds the Debian package: tools/package-debian.sh [BUILD_DIR]
# Brings BUILD_DIR (default: BUILD_DIR from the environment, else build/) up to date (set
# up and built as tools/build.sh does when it is new), then packs what `cmake --install` puts under /usr into dist/quarvel_<version>_<arch>.deb
# with CPack; dpkg-shlibdeps works out the package's dependencies from the programs.
# Prints the package's path on its last line. JOBS limits the compile jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$top/build}}

if grep -q 'QUARVEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "package-debian: $build is a sanitizer build; package a plain one" >&2
  exit 2
fi
if [[ -f "$build/build.ninja" ]]; then
  ninja -C "$build" -j "${JOBS:-$(nproc)}" >/dev/null
else
  JOBS=${JOBS:-$(nproc)} "$top/tools/build.sh" "$build" >/dev/null
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$top/dist/quarvel_${version}_$(dpkg --print-architecture).deb
rm -f "$package"
if ! (cd "$build" && cpack -G DEB --config CPackConfig.cmake >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
[[ -f "$package" ]] || { echo "package-debian: CPack wrote no $package" >&2; exit 1; }
echo "$package"
