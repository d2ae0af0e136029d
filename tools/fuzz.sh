#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each of them:
#   tools/fuzz.sh [SECONDS]   random runs of SECONDS each (default 60), which keep what
#                             they find for the next run
#   tools/fuzz.sh --fixed     the runs of the test command: each target from the same
#                             seed (FUZZ_SEED, default 1) for its own fixed number of
#                             inputs (the table below, about 30 seconds each here), from
#                             the seeds and the kept failures alone, so that the same tree
#                             gives the same runs
# BUILD_DIR (default build-fuzz) is the build folder. JOBS limits the compile jobs
# (default: the number of processors) and the targets that run at once (default 4).
# TARGETS (default: all) is a blank-separated list such as "decode-chunk verify-object".
# Seeds come from the test kit's sample folder and parks, from the object files in
# CORPUS_DIR (default ../shared/corpus beside the repository, when it exists) and from the
# park files in PARKS_DIR (default ../shared/parks) and from OpenRCT2's own objects in
# OPENRCT2_OBJECTS_DIR (default ../shared/objects-openrct2); they are written into
# BUILD_DIR/fuzz-corpus/seeds, and what the runs find that is new is kept in
# BUILD_DIR/fuzz-corpus/work for the next run. A crash, leak, time-out or sanitizer report
# ends the run with a non-zero status; the input that shows it is written to
# BUILD_DIR/fuzz-findings/<target>/ and the target's log to BUILD_DIR/fuzz-logs/. Every
# input that once failed is kept, once its fault is mended, in fuzz/regressions/<target>/:
# every run starts from them, and the test suite runs them (fuzz/CMakeLists.txt).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build-fuzz}
fixed=0
if [[ "${1:-}" == --fixed ]]; then
  fixed=1
  shift
fi
seconds=${1:-60}
seed=${FUZZ_SEED:-1}
# The inputs each target runs with --fixed: about 30 seconds each on two cores with four
# targets at once, as measured when a target's speed changes much.
declare -A fixed_runs=(
  [decode-chunk]=55000 [verify-object]=28000 [object-layout]=500000 [object-images]=175000
  [render-image]=210000 [settings]=240000 [command-line]=630000 [park-file]=50000
  [openrct2-object]=50000
)
jobs=${JOBS:-4}
build_jobs=${JOBS:-$(nproc)}
corpus_dir=${CORPUS_DIR:-$top/../shared/corpus}
parks_dir=${PARKS_DIR:-$top/../shared/parks}
openrct2_dir=${OPENRCT2_OBJECTS_DIR:-$top/../shared/objects-openrct2}
all_targets="decode-chunk verify-object object-layout object-images render-image settings command-line park-file openrct2-object"
targets=${TARGETS:-$all_targets}

# The fuzzing tool chain: clang with its libFuzzer and sanitizer run-time libraries.
"$top/tools/setup-debian.sh" clang libclang-rt-dev
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARVEL_FUZZ=ON -DQUARVEL_BUILD_TESTS=OFF -DQUARVEL_BUILD_GUI=OFF -DQUARVEL_BUILD_BENCH=OFF \
  >"$build/fuzz-configure.log" || { cat "$build/fuzz-configure.log" >&2; exit 1; }
ninja_targets=(quarvel-fuzz-seeds)
for target in $targets; do ninja_targets+=("fuzz-$target"); done
ninja -C "$build" -j "$build_jobs" "${ninja_targets[@]}"

seeds=$build/fuzz-corpus/seeds
rm -rf "$seeds"
folders=()
if [[ -d "$corpus_dir" ]]; then
  folders+=("$corpus_dir")
  for sub in "$corpus_dir"/*/; do [[ -d "$sub" ]] && folders+=("$sub"); done
fi
if [[ -d "$parks_dir" ]]; then
  for sub in "$parks_dir"/*/; do [[ -d "$sub" ]] && folders+=("$sub"); done
fi
# OpenRCT2's own objects, in their folders at any depth.
if [[ -d "$openrct2_dir" ]]; then
  while IFS= read -r sub; do folders+=("$sub"); done < <(find "$openrct2_dir" -type d | sort)
fi
"$build/fuzz/quarvel-fuzz-seeds" "$seeds" "${folders[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local target=$1
  local work=$build/fuzz-corpus/work/$target findings=$build/fuzz-findings/$target scratch=
  local log=$build/fuzz-logs/$target.log
  local options=(-max_len=131072 -timeout=25 -rss_limit_mb=2560 -print_final_stats=1
                 -artifact_prefix="$findings/")
  if (( fixed )); then
    # A fresh corpus: what earlier runs found would change the run.
    work=$build/fuzz-corpus/fixed/$target
    rm -rf "$work"
    options+=(-seed="$seed" -runs="${fixed_runs[$target]}" -reload=0)
    # The scratch file at the same path in every run (see fuzz/FuzzSupport.h).
    scratch=$scratch_root/$target
    rm -rf "$scratch"
  else
    options+=(-max_total_time="$seconds")
  fi
  mkdir -p "$work" "$findings" "$build/fuzz-logs" "$seeds/$target"
  [[ -f "$top/fuzz/$target.dict" ]] && options+=(-dict="$top/fuzz/$target.dict")
  local inputs=("$work" "$seeds/$target")
  [[ -d "$top/fuzz/regressions/$target" ]] && inputs+=("$top/fuzz/regressions/$target")
  local status=0
  rm -f "$log.status"
  QUARVEL_FUZZ_SCRATCH=$scratch "${same_addresses[@]}" "$build/fuzz/fuzz-$target" "${options[@]}" "${inputs[@]}" \
    >"$log" 2>&1 || status=$?
  [[ -z "$scratch" ]] || rm -rf "$scratch"
  echo "$status" >"$log.status"
}

# With --fixed the targets run at the same addresses every time: libFuzzer takes values
# the code compares, addresses among them, into its mutations.
same_addresses=()
scratch_root=$build/fuzz-scratch
[[ -d /dev/shm ]] && scratch_root=/dev/shm/quarvel-fuzz-$(printf '%s' "$build" | cksum | cut -d' ' -f1)
if (( fixed )); then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    same_addresses=(setarch "$(uname -m)" -R)
  else
    echo "fuzz.sh: cannot turn address randomisation off (setarch -R): the runs may differ" >&2
  fi
  for target in $targets; do
    [[ -n "${fixed_runs[$target]:-}" ]] || { echo "fuzz.sh: no fixed run count for $target" >&2; exit 2; }
  done
  echo "== fuzzing from seed $seed, a fixed number of inputs each: $targets"
else
  echo "== fuzzing for ${seconds}s each: $targets"
fi
failed=()
for target in $targets; do
  while (( $(jobs -rp | wc -l) >= jobs )); do wait -n || true; done
  run_target "$target" &
done
wait
for target in $targets; do
  if [[ "$(cat "$build/fuzz-logs/$target.log.status" 2>/dev/null)" == 0 ]]; then
    stats=$(grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/fuzz-logs/$target.log" |
            sed 's/^stat:://' | tr '\n' ' ')
    cov=$(grep -E '^#[0-9]+.*DONE' "$build/fuzz-logs/$target.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    echo "ok      $target  $cov  $stats"
  else
    failed+=("$target")
    echo "FAILED  $target: see $build/fuzz-logs/$target.log and $build/fuzz-findings/$target/" >&2
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$build/fuzz-logs/$target.log" |
      head -20 >&2 || true
  fi
done
[[ ${#failed[@]} -eq 0 ]]
