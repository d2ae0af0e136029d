#!/usr/bin/env bash
# Installs the Debian packages Quarvel needs to build and test, and any PACKAGE named on
# the command line (tools/setup-debian.sh [PACKAGE...]), those that are missing.
# Uses sudo only when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates python3
  libicu-dev zlib1g-dev libzstd-dev libminizip-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev  # the benchmarks' MD5 reference only; the programs never link it
  nlohmann-json3-dev libpng-dev qt6-base-dev
  help2man    # quarvel-cli's manual page
  groff-base  # the manual page's test
  file        # CPack finds the programs whose libraries the package needs
  debootstrap # the package test's fresh Debian root
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
