#!/usr/bin/env bash
# The package test: tools/package-test.sh [BUILD_DIR]
# Builds the Debian package from BUILD_DIR (tools/package-debian.sh), installs it into a
# fresh, minimal Debian 12 and checks there, as a new user's machine would show it:
#   - `apt-get install ./quarvel_<version>_<arch>.deb` (no recommended packages) pulls in
#     everything the programs need;
#   - quarvel-cli --version names the build's version, and quarvel-cli scan of the sample
#     folder gives what the build's own quarvel-cli gives;
#   - quarvel starts on Qt's offscreen platform, checks the folder named on its command
#     line, closes by itself (QUARVEL_QUIT_WHEN_DONE) and tells the same counts;
#   - the icon, the manual page and the licence (the copyright file) are in place, and
#     desktop-file-validate and appstreamcli validate accept the desktop entry and the
#     metainfo;
#   - once the system's MIME and desktop databases are there (shared-mime-info,
#     desktop-file-utils), saved games, scenarios, track designs and OpenRCT2 parks
#     (*.sv6, *.sc6, *.td6, *.park in any letter case) have Quarvel's types, and
#     xdg-mime names Quarvel's desktop entry as the program for each.
# The fresh root comes from debootstrap --variant=minbase (as ../shared/tools/
# fresh-debian-check makes one). Its tarball and the packages apt downloads are kept in
# BUILD_DIR/package-test/, so that a second run needs the network only for apt's lists.
# Exit status 77 (the test suite's "skipped") with a message where no fresh root can be
# made: not root, no debootstrap, no mirror reached. Where CI is set that is a failure.
set -Eeuo pipefail
trap 'echo "package test FAILED: line $LINENO: $BASH_COMMAND exited $?"' ERR
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$top/build}}" && pwd)
work=$build/package-test
started=$(date +%s)

skip() {
  echo "package test skipped: $*"
  if [[ -n "${CI:-}" ]]; then
    echo "package test: CI must run it (CI=$CI)"
    exit 1
  fi
  exit 77
}
fail() {
  echo "package test FAILED: $*"
  exit 1
}
ok() { echo "ok: $*"; }

[[ $(id -u) -eq 0 ]] || skip "making a fresh Debian root and installing into it needs root"
command -v dpkg >/dev/null || skip "this is no Debian system (no dpkg)"
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1 ||
    skip "debootstrap is missing and cannot be installed"
fi

# The Debian mirror this machine uses.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1 || true)
[[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" && $3 ~ /^bookworm/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
[[ -n "$mirror" ]] || mirror=http://deb.debian.org/debian

mkdir -p "$work/archives"
base=$work/bookworm-minbase.tgz
if [[ ! -s "$base" ]]; then
  if [[ -s /tmp/fresh-bookworm.tgz ]] && gzip -t /tmp/fresh-bookworm.tgz 2>/dev/null; then
    # The same minimal Debian 12 that fresh-debian-check made on this machine.
    cp /tmp/fresh-bookworm.tgz "$base.part"
  else
    echo "making a minimal Debian 12 with debootstrap from $mirror (once; kept in $base)"
    fresh=$(mktemp -d "$work/debootstrap.XXXX")
    if ! debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1; then
      umount -R -l "$fresh/proc" "$fresh/sys" 2>/dev/null || true
      rm -rf --one-file-system "$fresh"
      skip "debootstrap could not make a Debian 12 root from $mirror (log: $work/debootstrap.log)"
    fi
    tar -C "$fresh" -czf "$base.part" .
    rm -rf --one-file-system "$fresh"
  fi
  mv "$base.part" "$base"
fi

package=$("$top/tools/package-debian.sh" "$build" | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -f "$package" && "$(basename "$package")" == "quarvel_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "no package named for version $version: $package"
ok "built $(basename "$package")"

root=$work/root
clean_root() {
  umount -l "$root/proc" 2>/dev/null || true
  mountpoint -q "$root/proc" 2>/dev/null && { echo "still mounted: $root/proc (left in place)"; return; }
  rm -rf --one-file-system "$root"
}
keep_downloads() {
  [[ -d "$root/var/cache/apt/archives" ]] && cp -n "$root"/var/cache/apt/archives/*.deb "$work/archives/" 2>/dev/null
  return 0
}
clean_root
trap 'keep_downloads; clean_root' EXIT
mkdir -p "$root"
tar -C "$root" -xzf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$work"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
mount -t proc proc "$root/proc"
cp "$package" "$root/tmp/"
"$build/tests/quarvel-sample" "$root/tmp/ObjData" >/dev/null

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

in_root apt-get update -qq >"$work/apt.log" 2>&1 || skip "apt-get update in the fresh root failed (log: $work/apt.log)"
in_root bash -c 'cd /tmp && apt-get install -y -qq --no-install-recommends ./quarvel_*.deb' >>"$work/apt.log" 2>&1 ||
  fail "apt-get install ./$(basename "$package") (log: $work/apt.log)"
ok "apt-get install ./$(basename "$package") installed $(grep -c '^Setting up' "$work/apt.log") packages"

[[ "$(in_root quarvel-cli --version)" == "quarvel-cli $version" ]] || fail "quarvel-cli --version: $(in_root quarvel-cli --version)"
ok "quarvel-cli --version: quarvel-cli $version"

expected_status=0
expected=$("$build/programs/quarvel-cli" scan "$root/tmp/ObjData") || expected_status=$?
status=0
got=$(in_root quarvel-cli scan /tmp/ObjData) || status=$?
[[ "$got" == "$expected" && $status -eq $expected_status ]] ||
  fail "quarvel-cli scan in the fresh root (exit $status) differs from the build's (exit $expected_status):
$(diff <(echo "$expected") <(echo "$got") | head -n 20)"
summary=$(tail -n 1 <<<"$got")
ok "quarvel-cli scan /tmp/ObjData: $summary"

# The window program: checks the folder it is given and closes by itself, as if Escape
# were pressed (exit code 2).
status=0
shown=$(in_root env QT_QPA_PLATFORM=offscreen QUARVEL_SETTINGS_FILE=/tmp/quarvel-settings.xml QUARVEL_QUIT_WHEN_DONE=1 \
  timeout 120 quarvel /tmp/ObjData 2>"$work/quarvel.log") || status=$?
counts=$(sed -E 's/^([0-9,]+) files? seen, ([0-9,]+) listed \(([0-9,]+) Ok, ([0-9,]+) Warning, ([0-9,]+) Error\).*/\1 files checked, \2 listed: \3 Ok, \4 Warning, \5 Error/' <<<"$summary")
[[ $status -eq 2 && "$shown" == "quarvel: $counts" ]] ||
  fail "quarvel /tmp/ObjData exited $status and said \"$shown\", not \"quarvel: $counts\" ($(head -c 2000 "$work/quarvel.log"))"
grep -q '<ObjDataPath>/tmp/ObjData</ObjDataPath>' "$root/tmp/quarvel-settings.xml" ||
  fail "quarvel did not remember the folder it checked: $(cat "$root/tmp/quarvel-settings.xml" 2>&1)"
ok "quarvel /tmp/ObjData on the offscreen platform: $counts"

for file in /usr/share/icons/hicolor/48x48/apps/quarvel.png /usr/share/icons/hicolor/256x256/apps/quarvel.png \
            /usr/share/man/man1/quarvel-cli.1 /usr/share/doc/quarvel/copyright; do
  [[ -s "$root$file" ]] || fail "$file is missing"
done
grep -q '^License: Expat$' "$root/usr/share/doc/quarvel/copyright" &&
  grep -q 'Copyright (c) 2026-2027 the Quarvel developers' "$top/LICENSE" &&
  grep -q '^Copyright: 2026-2027 the Quarvel developers$' "$root/usr/share/doc/quarvel/copyright" ||
  fail "/usr/share/doc/quarvel/copyright does not carry the MIT licence: $(head -n 8 "$root/usr/share/doc/quarvel/copyright")"
ok "icons, manual page and licence in place"

in_root apt-get install -y -qq --no-install-recommends desktop-file-utils appstream >>"$work/apt.log" 2>&1 ||
  fail "apt-get install desktop-file-utils appstream (log: $work/apt.log)"
desktop=$(in_root dpkg -L quarvel | grep '^/usr/share/applications/.*\.desktop$')
metainfo=$(in_root dpkg -L quarvel | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
# The validator's hints (such as two main categories, Game and Utility) are no failures.
in_root desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
ok "desktop-file-validate $desktop"
# The web addresses are the maker's to serve; the check stays off the network.
in_root appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
ok "appstreamcli validate $metainfo"
grep -q '<project_license>MIT</project_license>' "$root$metainfo" || fail "$metainfo names no MIT licence"

# The file types: installing the system's MIME database and desktop database (their
# triggers take in what the package installed, as on any desktop) and xdg-mime.
in_root apt-get install -y -qq --no-install-recommends shared-mime-info xdg-utils >>"$work/apt.log" 2>&1 ||
  fail "apt-get install shared-mime-info xdg-utils (log: $work/apt.log)"
entry=$(basename "$desktop")
for pair in sv6:application/x-rct2-saved-game sc6:application/x-rct2-scenario \
            td6:application/x-rct2-track-design park:application/x-openrct2-park; do
  extension=${pair%%:*} type=${pair#*:}
  # The globs as update-mime-database wrote them (weight:type:glob[:flags]); one without
  # the "cs" flag matches the name in any letter case.
  grep -qx "[0-9]*:$type:\*\.$extension" "$root/usr/share/mime/globs2" ||
    fail "the MIME database has no case-blind *.$extension for $type: $(grep -i "$extension" "$root/usr/share/mime/globs2" | head -n 3)"
  default=$(in_root env XDG_CURRENT_DESKTOP= xdg-mime query default "$type")
  [[ "$default" == "$entry" ]] || fail "xdg-mime query default $type: \"$default\", not $entry"
  grep -q "^$type=.*$entry" "$root/usr/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not list $entry for $type"
  ok "*.$extension (any letter case) is $type, opened with $entry"
done

echo "package test passed in $(($(date +%s) - started)) s"
