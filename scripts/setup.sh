#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then either builds the program folder and
# starts the program on the bundled sample bank ("run"); builds everything, runs every test,
# runs them again under the sanitizers and replays the fuzz targets ("test"); does only the
# sanitizer half of that ("sanitize"); or builds the benchmarks and runs nothing ("bench").
set -euo pipefail

mode=${1:-}
if [[ "$mode" != run && "$mode" != test && "$mode" != sanitize && "$mode" != bench ]]; then
  echo "usage: $0 run|test|sanitize|bench" >&2
  exit 2
fi

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libsqlcipher-dev sqlcipher
  libicu-dev libfreexl-dev libzip-dev libsodium-dev libcurl4-openssl-dev
  espeak-ng sox
  xvfb xauth imagemagick fonts-noto-cjk
  python3-xlwt python3-openpyxl unicode-data
  libtesseract-dev tesseract-ocr-chi-sim tesseract-ocr-eng libxcb1-dev
)
# The sanitizer run also fuzzes briefly: clang with libFuzzer and the sanitizer runtimes.
if [[ "$mode" == test || "$mode" == sanitize ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The search benchmark times ripgrep beside the program; nothing else needs it.
if [[ "$mode" == bench ]]; then
  packages+=(ripgrep)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

# The same tests once more with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# fails the test that made it (the options are set per test, tests/CMakeLists.txt). Left out:
# build_keeps_bank, which builds and checks a plain tree of its own and so runs no sanitized
# code. Then every fuzz target over its seed inputs and a few seconds of fuzzing each. The
# workbook target only replays its seeds: FreeXL 1.0.6 itself crashes on some mutated
# workbooks within seconds, and sorting those crashes from ours (scripts/fuzz.sh does it)
# wants a longer run than a few seconds.
sanitized_run() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYZ_SANITIZE=ON -DYZ_WERROR=ON \
    -DYZ_BUILD_BENCH=OFF
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^build_keeps_bank$'
  bash scripts/fuzz.sh all 0
  for target in $(bash scripts/fuzz.sh list); do
    [[ "$target" == fuzz_workbook ]] || bash scripts/fuzz.sh "$target" 5
  done
}

if [[ "$mode" == test ]]; then
  build=build-ci
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYZ_WERROR=ON -DYZ_BUILD_BENCH=ON
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  sanitized_run
elif [[ "$mode" == sanitize ]]; then
  sanitized_run
elif [[ "$mode" == bench ]]; then
  build=build
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYZ_BUILD_BENCH=ON
  cmake --build "$build" -j "$jobs" --target bench_search bench_pinyin bench_transfer bench_similar
  echo "built; run the search benchmark with:"
  echo "  QT_QPA_PLATFORM=offscreen $build/bench/bench_search --sizes 10000,100000,1000000"
else
  build=build
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  # Only the program folder: the tests and benchmarks would take as long again.
  cmake --build "$build" -j "$jobs" --target yz_program_folder
  program="$build/program/砚舟-题澜"
  if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "no display: starting under xvfb-run"
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program"
  fi
  exec "$program"
fi
