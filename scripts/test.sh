#!/usr/bin/env bash
# Installs what is missing, then runs every test in two stages, each in its own build folder:
#   plain       Release build of all three variants with warnings as errors; every test.
#   sanitizers  <build>-asan: clang with AddressSanitizer and UndefinedBehaviorSanitizer; every
#               test again, and each libFuzzer target run briefly from its seed corpus.
#               <build>-tsan: ThreadSanitizer; the tests labelled concurrency.
# Warnings are held as errors in the plain stage only. ORVANE_BUILD_DIR picks the plain build
# folder (default build); ORVANE_STAGES the stages to run (default "plain sanitizers").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
stages=${ORVANE_STAGES:-plain sanitizers}
jobs=$(nproc)

"$root/scripts/install-deps.sh"

for stage in $stages; do
    echo "== stage: $stage"
    case $stage in
    plain)
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON \
            -DORVANE_TESTS=ON -DORVANE_BENCH=ON
        cmake --build "$build" --parallel "$jobs"
        ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
        ;;
    sanitizers)
        cmake -S "$root" -B "$build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++-14 -DORVANE_SANITIZE=ON \
            -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF
        cmake --build "$build-asan" --parallel "$jobs"
        # The font libraries' lifelong caches are not leaks. The fuzz runs go last, one at a
        # time: each wants a core to itself.
        export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp
        ctest --test-dir "$build-asan" --output-on-failure --parallel "$jobs" --label-exclude fuzz
        ctest --test-dir "$build-asan" --output-on-failure --label-regex fuzz
        unset LSAN_OPTIONS
        cmake -S "$root" -B "$build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DORVANE_SANITIZE_THREAD=ON -DORVANE_BENCH=OFF
        # The finish-image generator runs during the build and draws text through the font
        # libraries, whose own threads ThreadSanitizer cannot follow in uninstrumented code.
        TSAN_OPTIONS=report_bugs=0 cmake --build "$build-tsan" --parallel "$jobs"
        ctest --test-dir "$build-tsan" --output-on-failure --parallel "$jobs" \
            --label-regex concurrency
        ;;
    *)
        echo "Unknown stage '$stage': the stages are plain and sanitizers." >&2
        exit 2
        ;;
    esac
done
