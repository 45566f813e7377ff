#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests. GUI tests run on Qt's
# offscreen platform, so no display is needed. Then, each in a build folder of its own:
# the whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), and every fuzz target for 30 s (build-fuzz/), where a finding fails the run
# (round-trip texts that read back with their value but print in another form are listed).
# ORVANE_QUICK=1 stops after the normal tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
if [ "${ORVANE_QUICK:-0}" = 1 ]; then
    exit 0
fi

# Sanitizers: any report fails the test that triggered it. Leaks inside the libraries we use
# are suppressed by the reviewed list in fuzz/lsan.supp; leaks of our own code never are.
asan=${ASAN_BUILD_DIR:-$root/build-asan}
# clang: GCC takes several times longer over the sanitized code.
BUILD_DIR=$asan bash "$root/scripts/build.sh" -DCMAKE_CXX_COMPILER=clang++-14 -DORVANE_SANITIZE=ON \
    -DORVANE_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan" --output-on-failure --parallel "$(nproc)"

# Fuzzing: 30 s per target. The sanitizers make the algebra 10 to 18 times slower than the
# release build (GiNaC allocates at every step, and each allocation records its stack), so an
# input may take up to 10 s here: 1 s is the limit of the release build.
# A fixed seed starts every run the same way, but the inputs tried drift apart between machines:
# GiNaC's term order follows the addresses of a run. A finding's input, kept in
# build-fuzz/findings/, replays on any machine. The targets are built first, so that a build
# error fails the run as such. A finding (a crash, a timeout, a sanitizer report, a failed
# invariant) is printed, its input kept, and the run fails; ORVANE_FUZZ_STRICT=0 reports
# findings without failing. The round trip of printed texts fails on a text that does not read
# back or reads back with another value; a text that reads back with its value but prints in
# another form is listed from the log (GiNaC holds some values in forms that print apart, by the
# order of its terms in the run), and fails it only with ORVANE_ROUND_TRIP_SAME_TEXT=1.
bash "$root/scripts/fuzz.sh" build
export FUZZ_TIMEOUT=${FUZZ_TIMEOUT:-10} FUZZ_FLAGS=${FUZZ_FLAGS:--seed=1}
strict=${ORVANE_FUZZ_STRICT:-1}
status=0
bash "$root/scripts/fuzz.sh" 30 parse round_trip evaluate simplify factor solve steps latex \
    numeric float_text surface || status=1
fuzz_build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
if grep -q "round trip: a text read back" "$fuzz_build/findings/round_trip.log" 2>/dev/null; then
    echo "the round trip read back texts that print in another form:"
    grep "round trip: a text read back" "$fuzz_build/findings/round_trip.log" | sort -u | head -5
fi
if [ "$status" != 0 ]; then
    echo "fuzzing found failing inputs (see above and build-fuzz/findings/)"
    if [ "$strict" != 0 ]; then
        exit 1
    fi
fi
