#!/usr/bin/env bash
# Installs what is missing, then runs every test in two stages, each in its own build folder:
#   plain       Release build of all three variants with warnings as errors; every test.
#   sanitizers  <build>-asan: clang with AddressSanitizer and UndefinedBehaviorSanitizer; every
#               test again, and each libFuzzer target run briefly from its seed corpus.
#               <build>-tsan: ThreadSanitizer; the tests labelled concurrency.
# Warnings are held as errors in the plain stage only. The plain stage also runs the demo command
# (its build in <build>-demo) and records every program both run, each of which must come from a
# package install-deps.sh installs (the demo's from its --demo list), not merely from this machine.
# ORVANE_BUILD_DIR picks the plain build folder (default build); ORVANE_STAGES the stages to run
# (default "plain sanitizers").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_BUILD_DIR:-$root/build}
stages=${ORVANE_STAGES:-plain sanitizers}
jobs=$(nproc)
# Debian's own search path: a program that a user's PATH puts first (a Python of their own, say)
# is one a fresh machine lacks.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

"$root/scripts/install-deps.sh"

# Runs a command with every program it and its children execute appended to a trace; the filter
# in the kernel stops only at execve, so the rest runs at full speed. The tracer runs apart (-D),
# so that the command's end is the end here even when it leaves a server running.
traced() {
    local trace=$1
    shift
    strace -D -f --seccomp-bpf -qq -z -s 0 -e trace=execve -e signal=none -A -o "$trace" "$@"
}

for stage in $stages; do
    echo "== stage: $stage"
    case $stage in
    plain)
        trace=$build/programs.trace demo_trace=$build-demo/programs.trace
        mkdir -p "$build" "$build-demo"
        rm -f "$trace" "$demo_trace"
        traced "$trace" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DORVANE_WERROR=ON -DORVANE_TESTS=ON -DORVANE_BENCH=ON
        traced "$trace" cmake --build "$build" --parallel "$jobs"
        failed=0
        traced "$trace" ctest --test-dir "$build" --output-on-failure --parallel "$jobs" || failed=1
        ORVANE_BUILD_DIR=$build-demo traced "$demo_trace" "$root/scripts/demo.sh" \
            "$build-demo/orvane-demo" || failed=1
        echo "== programs the tests ran"
        "$root/scripts/check-programs.sh" "$trace" "$root" "$build" || failed=1
        echo "== programs the demo ran"
        "$root/scripts/check-programs.sh" --demo "$demo_trace" "$root" "$build-demo" || failed=1
        [ $failed -eq 0 ] || exit 1
        ;;
    sanitizers)
        cmake -S "$root" -B "$build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++-14 -DORVANE_SANITIZE=ON \
            -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF
        cmake --build "$build-asan" --parallel "$jobs"
        # The font libraries' lifelong caches are not leaks (and the count of them each program
        # found is not printed: tests compare what commands print). The fuzz runs go last, one at a
        # time: each wants a core to itself.
        export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0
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
