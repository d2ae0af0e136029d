#!/usr/bin/env bash
# Builds the libraries that Debian ships for Linux only, for the Windows cross build:
#   tools/windows-libraries.sh FOLDER
# minizip (zlib's contrib/minizip), pugixml, zstd and libpng, from Debian's source packages
# zlib, pugixml, libzstd and libpng1.6, compiled with the MinGW-w64 toolchain
# (cmake/mingw-w64-x86_64.cmake) as static libraries and installed into FOLDER/prefix with
# CMake package configurations (minizip::minizip, pugixml::pugixml, zstd::libzstd_static)
# or, for libpng, its headers and libpng16.a, which CMake's own FindPNG finds (PNG::PNG).
# The cross build finds them through -DQUARVEL_WINDOWS_LIBRARIES=FOLDER/prefix.
#
# The sources come through `apt-get source` with an apt configuration of this folder's
# own: deb-src entries for the archives the machine's own apt sources name, their lists
# and caches in FOLDER/apt. The machine's apt sources, lists and caches are never changed.
# Nothing here is committed; once built, the prefix is kept and a second run neither
# fetches nor builds (unless this script, the toolchain or the minizip build changed).
# JOBS limits the parallel jobs. Needs dpkg-dev (dpkg-source), the cross compiler, zlib
# for it, cmake and ninja (tools/setup-debian.sh installs them).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: $0 FOLDER" >&2; exit 2; }
mkdir -p "$1"
folder=$(cd "$1" && pwd)
prefix=$folder/prefix
jobs=${JOBS:-$(nproc)}
toolchain=$top/cmake/mingw-w64-x86_64.cmake
packages=(zlib pugixml libzstd libpng1.6)

# What the prefix was built from: a change to any of these builds it again.
key=$(cat "${BASH_SOURCE[0]}" "$toolchain" "$top/cmake/windows-libraries/minizip/CMakeLists.txt" | sha256sum | cut -d' ' -f1)
stamp=$prefix/.built-from
if [[ -f "$stamp" && "$(cat "$stamp")" == "$key" ]]; then
  exit 0
fi

apt=$folder/apt
src=$folder/src
work=$folder/build
rm -rf "$apt" "$src" "$work" "$prefix"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$src" "$work"

# deb-src entries for every archive the machine's apt sources name with Types "deb":
# deb822 stanzas (*.sources) with their URIs, suites, components and keys, and one-line
# entries (sources.list, *.list) with their options.
machine_sources=()
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$file" ]] && machine_sources+=("$file")
done
if [[ ${#machine_sources[@]} -gt 0 ]]; then
  awk '
    function flush() {
      if (stanza != "" && is_deb && !disabled) printf "%s\n", stanza
      stanza = ""; is_deb = 0; disabled = 0
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^Types:/ { is_deb = ($0 ~ /[: \t]deb([ \t]|$)/); stanza = stanza "Types: deb-src\n"; next }
    /^Enabled:[ \t]*[Nn][Oo]/ { disabled = 1 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "${machine_sources[@]}" >"$apt/sources.list.d/machine.sources"
fi
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$file" ]] || continue
  sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' "$file"
done >"$apt/sources.list.d/machine.list"
if [[ ! -s "$apt/sources.list.d/machine.sources" && ! -s "$apt/sources.list.d/machine.list" ]]; then
  echo "windows-libraries: the machine's apt sources name no Debian archive" >&2
  exit 1
fi

apt_options=(
  -o "Dir::Etc::sourcelist=/dev/null"
  -o "Dir::Etc::sourceparts=$apt/sources.list.d"
  -o "Dir::State::Lists=$apt/lists"
  -o "Dir::Cache=$apt/cache"
  -o "Dir::Cache::archives=$apt/cache/archives"
  -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache="
  -o "Acquire::Retries=3"
)
# As root apt downloads as its own user _apt where _apt can write the files; where it
# cannot even reach this folder (a folder above it closed to others), apt downloads as
# root and says so.
if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1 && runuser -u _apt -- test -x "$folder" 2>/dev/null; then
  chown _apt "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
fi
echo "windows-libraries: fetching the sources of ${packages[*]}"
apt-get "${apt_options[@]}" -qq update
# Each package's newest version that can be had: an archive may list a version (a
# security update, say) whose files its mirror does not serve.
for package in "${packages[@]}"; do
  fetched=
  for version in $(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null \
                   | sed -n 's/^Version: //p' | sort -u | sort -r -V); do
    # A passing network fault (a name that does not resolve, say) is tried again; a
    # file the archive does not have is not.
    for attempt in 1 2 3; do
      if (cd "$src" && apt-get "${apt_options[@]}" -qq --download-only source "$package=$version" \
            >"$apt/fetch.log" 2>&1); then
        fetched=$version
        break 2
      fi
      grep -q ' 404 ' "$apt/fetch.log" && break
      sleep $((attempt * 5))
    done
    echo "windows-libraries: $package $version cannot be fetched, trying an older version" >&2
  done
  [[ -n "$fetched" ]] || { cat "$apt/fetch.log" >&2; echo "windows-libraries: no source of $package" >&2; exit 1; }
  echo "windows-libraries: $package $fetched"
done
for dsc in "$src"/*.dsc; do
  (cd "$src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
done

source_dir() {  # source_dir PACKAGE: the unpacked source folder of a package
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
  [[ -n "$dir" ]] || { echo "windows-libraries: no unpacked source of $1" >&2; exit 1; }
  echo "$dir"
}

build() {  # build NAME SOURCE-FOLDER [CMAKE-OPTION...]: configure, build and install
  local name=$1 source=$2
  shift 2
  echo "windows-libraries: building $name"
  cmake -S "$source" -B "$work/$name" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >"$work/$name.log" 2>&1 \
    && cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 \
    && cmake --install "$work/$name" >>"$work/$name.log" 2>&1 \
    || { cat "$work/$name.log" >&2; exit 1; }
}

build minizip "$top/cmake/windows-libraries/minizip" -DMINIZIP_SOURCE_DIR="$(source_dir zlib)/contrib/minizip"
build pugixml "$(source_dir pugixml)" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
build zstd "$(source_dir libzstd)/build/cmake" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
  -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF
# libpng over the MinGW-w64 zlib (its static archive, as the toolchain file asks), without
# its programs and tests.
build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DZLIB_USE_STATIC_LIBS=ON

# The sources and build folders are not needed any more; the prefix is what counts.
rm -rf "$src" "$work"
echo "$key" >"$stamp"
