#!/usr/bin/env bash
# Installs what is needed, checks the includes and the layout, builds everything from scratch and
# runs every test: the thread-sanitizer build of the cross-thread tests, the address and
# undefined-behaviour build of the whole suite, fuzz smoke runs, the pictures, then the full suite
# (its ctest summary comes last).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# Each library includes only the libraries it declares, and declares only those it includes.
python3 scripts/check-includes.py
# The C++ keeps the layout .clang-format describes.
./scripts/check-format.sh

jobs=$(nproc)
rm -rf build/test build/tsan build/asan build/fuzz

# A virtual display for the tests that open windows.
if [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  # -noreset: without it the server starts over whenever its last client leaves, which every
  # display test does.
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

common=(-G Ninja -DSKEINFRAME_WERROR=ON)

echo "== ThreadSanitizer build: the tests that cross threads"
cmake -S . -B build/tsan "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEINFRAME_SANITIZE=thread -DSKEINFRAME_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 300

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build: every test"
cmake -S . -B build/asan "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEINFRAME_SANITIZE=address,undefined -DSKEINFRAME_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 300

echo "== Fuzz smoke runs"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEINFRAME_FUZZ=ON -DSKEINFRAME_TESTS=OFF -DSKEINFRAME_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --timeout 120

echo "== Built-in pictures"
# Also redrawn, and compared byte for byte; the full suite compares the generator's copy of the
# panel with the product's tables.
/usr/bin/python3 assets/check.py --regenerate

echo "== Full build and tests"
cmake -S . -B build/test "${common[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300
