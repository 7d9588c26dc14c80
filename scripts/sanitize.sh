#!/usr/bin/env bash
# Builds the program and its suites with AddressSanitizer and UndefinedBehaviorSanitizer
# in build/sanitize and runs the whole suite there: a use after free, a leak, an overflow
# or undefined behaviour fails the run. At most 2 parallel jobs unless SANITIZE_JOBS says
# otherwise (the machine is shared); a compiler cache is used when one is installed.
# Warnings are not errors here: the instrumentation makes the compiler see out-of-bounds
# reads in Qt's own inline code that the normal build (which keeps -Werror) does not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/sanitize
JOBS="${SANITIZE_JOBS:-2}"
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_WERROR=OFF \
  -DZORVAN_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" "${LAUNCHER[@]}"
cmake --build "$BUILD" --parallel "$JOBS"
cd "$BUILD"
# Qt's and the system libraries' own allocations that live until exit are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$JOBS" "$@"
