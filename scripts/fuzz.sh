#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) in build-fuzz and runs them.
#
#   scripts/fuzz.sh TARGET|all SECONDS [RUNS]
#
# Each target runs for SECONDS (or until RUNS executions, when given) on its seed inputs in
# fuzz/corpus/TARGET plus what earlier runs found, kept in build-fuzz/corpus/TARGET; the
# committed seeds are only read. An input that makes a target fail is left in
# build-fuzz/findings/TARGET/ and the script ends with the target's status.
#
#   scripts/fuzz.sh all 0     runs every seed once (the sanitizer run of setup.sh does this, plus a few
#                             seconds of fuzzing)
#   scripts/fuzz.sh list      names the targets
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
targets=(fuzz_ini fuzz_gbk fuzz_tip_markup fuzz_import_text fuzz_workbook fuzz_translation
  fuzz_speech_script fuzz_like)

which=${1:-}
seconds=${2:-}
runs=${3:-}
if [[ "$which" == list ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [[ -z "$which" || ! "$seconds" =~ ^[0-9]+$ || ( -n "$runs" && ! "$runs" =~ ^[0-9]+$ ) ]]; then
  echo "usage: $0 TARGET|all SECONDS [RUNS]   ($0 list names the targets)" >&2
  exit 2
fi
if [[ "$which" == all ]]; then
  chosen=("${targets[@]}")
else
  [[ " ${targets[*]} " == *" $which "* ]] || { echo "no fuzz target named $which" >&2; exit 2; }
  chosen=("$which")
fi
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: the fuzz targets need clang and libFuzzer (bash scripts/setup.sh sanitize installs them)" >&2
  exit 1
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ nice -n 19 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DYZ_FUZZ=ON -DYZ_BUILD_TESTS=OFF -DYZ_BUILD_BENCH=OFF >/dev/null
fi
nice -n 19 cmake --build "$build" -j "$(nproc)" --target "${chosen[@]}"

# Leaks are reported too: a target's own input must free what it takes. The stack of a
# finding is symbolised; a sanitizer report ends the run at once.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:suppressions=$top/fuzz/asan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/fuzz/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

status=0
for target in "${chosen[@]}"; do
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  options=(-artifact_prefix="$findings/" -print_final_stats=1)
  if ((seconds > 0)); then
    options+=(-max_total_time="$seconds")
  else
    options+=(-runs=0)
  fi
  [[ -n "$runs" ]] && options+=(-runs="$runs")
  # FreeXL crashes on some damaged workbooks by itself (the program reads .xls in a process of
  # its own for that reason). The workbook target fuzzes on past such crashes in jobs of
  # their own; afterwards every crash it kept is replayed, and one that is not FreeXL's own
  # fails the run.
  library_crashes=0
  if [[ "$target" == fuzz_workbook ]] && ((seconds > 0)); then
    options+=(-fork=1 -ignore_crashes=1)
    stamp="$findings/.started"
    touch "$stamp"
  fi
  echo "== $target"
  if ! nice -n 19 "$build/fuzz/$target" "${options[@]}" "$work" "$top/fuzz/corpus/$target"; then
    echo "$target FAILED; the input is in $findings/" >&2
    status=1
  fi
  if [[ "$target" == fuzz_workbook ]] && ((seconds > 0)); then
    while IFS= read -r -d '' crash; do
      # The first frame outside the sanitizer runtime and the C library names the code that
      # faulted (a memcpy FreeXL calls is FreeXL's fault).
      report=$("$build/fuzz/$target" "$crash" 2>&1 || true)
      faulted=$(grep -E '^ +#[0-9]+ ' <<<"$report" |
        grep -v -E '__(asan|lsan|ubsan|sanitizer|interceptor)|/sysdeps/|libc\.so' | head -n 1 || true)
      if [[ "$(basename "$crash")" == crash-* && "$faulted" == *libfreexl.so* ]]; then
        library_crashes=$((library_crashes + 1))
      elif ! grep -q -E 'ERROR: |runtime error' <<<"$report"; then
        echo "$target: $crash does not fail when run again: look at it by hand" >&2
        status=1
      else
        echo "$target: $crash is not a crash of FreeXL's own: a finding" >&2
        status=1
      fi
    done < <(find "$findings" \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
      -newer "$stamp" -print0)
    echo "$target: $library_crashes crash(es) inside FreeXL itself, kept in $findings/"
  fi
done
exit $status
