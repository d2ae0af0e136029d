#!/usr/bin/env bash
# Whole quarvel-cli scan runs, the figures of the README's "Whole scans" table: wall time,
# CPU time (user + system) and peak resident memory as the system reports them
# (/usr/bin/time), medians of RUNS runs (default 5), each command after one run that is
# not counted.
#
#   bench/scan-commands.sh CLI [WINDOWS_CLI]
#
# CLI is a native quarvel-cli (a Release build: build-release/programs/quarvel-cli). It
# scans, with --format tsv and the output thrown away:
#   1. the real objects: a folder of 5,206 files, 38 copies of the 137 smallest files of
#      ../shared/corpus/ (613 MB), made in WORK_DIR (default: a temporary folder) and
#      kept there when WORK_DIR is given, at --jobs 1, 4 and the number of processors;
#   2. with WINDOWS_CLI (build-mingw/programs/quarvel-cli.exe), the benchmark's folder of
#      20,000 generated objects (quarvel_core_bench writes it, see README.md; give it as
#      GENERATED=DIR) with the native program and with WINDOWS_CLI under Wine (wine64 in
#      a throw-away prefix, or WINEPREFIX when set), with every processor and --jobs 1.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=$(realpath "$1")
windows_cli=${2:+$(realpath "$2")}
runs=${RUNS:-5}
corpus=$top/../shared/corpus
work=${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/quarvel-scan-bench-XXXXXX")}
[[ -n "${WORK_DIR:-}" ]] || trap 'rm -rf "$work"' EXIT

# Runs "$@" RUNS times after one run not counted; prints the medians.
measure() {
  local label=$1 i
  shift
  "$@" >/dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.$i" "$@" >/dev/null 2>&1 || true
  done
  # (time writes a line of its own before the figures when the exit status is not 0: a
  # scan that finds problems exits with 1.)
  cat "$work"/time.* | awk -v label="$label" '
    /^[0-9.]+ [0-9.]+ [0-9.]+ [0-9]+$/ { n++; wall[n] = $1; cpu[n] = $2 + $3; peak[n] = $4 / 1024 }
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END { printf "%-48s wall %6.3f s   cpu %6.3f s   peak %6.1f MiB\n", label, median(wall, n), median(cpu, n), median(peak, n) }'
  rm -f "$work"/time.*
}

real=$work/real
if [[ ! -d "$real" ]]; then
  [[ -d "$corpus" ]] || { echo "no $corpus" >&2; exit 1; }
  mkdir -p "$real"
  # The 137 smallest files: the collection's mean file size, about 118 KB.
  mapfile -t smallest < <(find "$corpus" -name '*.DAT' -printf '%s %p\n' | sort -n | head -137 | cut -d' ' -f2-)
  for copy in $(seq -w 0 37); do
    for file in "${smallest[@]}"; do cp "$file" "$real/c${copy}_$(basename "$file")"; done
  done
fi
cat "$real"/* >/dev/null  # into the cache
cores=$(nproc)
for jobs in 1 4 "$cores"; do
  measure "real objects, --jobs $jobs" "$cli" scan --format tsv --jobs "$jobs" "$real"
done

[[ -n "$windows_cli" ]] || exit 0
generated=${GENERATED:?GENERATED=DIR names the benchmark folder of generated objects}
cat "$generated"/* >/dev/null
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
if [[ -z "${WINEPREFIX:-}" ]]; then
  export WINEPREFIX=$work/wine-prefix
  "$wine" wineboot --init >/dev/null 2>&1
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -p  # one server for every run: no run waits for its start
folder="Z:${generated//\//\\}"
measure "generated objects, native, every processor" "$cli" scan --format tsv "$generated"
measure "generated objects, under Wine, every processor" "$wine" "$windows_cli" scan --format tsv "$folder"
measure "generated objects, native, --jobs 1" "$cli" scan --format tsv --jobs 1 "$generated"
measure "generated objects, under Wine, --jobs 1" "$wine" "$windows_cli" scan --format tsv --jobs 1 "$folder"
"$wineserver" -k || true
