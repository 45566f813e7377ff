#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (or $FUZZ_BUILD_DIR) with clang-14 and runs each
# for the given number of seconds (default 30), one after the other. Each input has
# $FUZZ_TIMEOUT seconds (default 1) and 2 GB; a timeout, a crash, a sanitizer report or a failed
# invariant stops the target and leaves the input in build-fuzz/findings/. Give target names
# after the seconds to run only those: bash scripts/fuzz.sh 60 parse solve
# $FUZZ_FLAGS adds libFuzzer options, e.g. "-fork=1 -ignore_timeouts=1 -ignore_crashes=1" to
# go on after a finding and collect more. "build" in place of the seconds builds the targets and
# runs none: bash scripts/fuzz.sh build
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
timeout=${FUZZ_TIMEOUT:-1}
read -r -a extra <<<"${FUZZ_FLAGS:-}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(parse round_trip evaluate simplify factor solve steps latex numeric float_text surface)
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF \
    -DORVANE_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
if [ "$seconds" = build ]; then
    exit 0
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
    seeds=$root/fuzz/corpus/expressions
    [ "$t" = float_text ] && seeds=$root/fuzz/corpus/numbers
    [ "$t" = surface ] && seeds=$root/fuzz/corpus/surfaces
    # New inputs go to a corpus of the build folder; the seeds in the repository stay as they are.
    mkdir -p "$build/corpus/$t"
    echo "== fuzz_$t for ${seconds}s"
    # libFuzzer's timeout signal can deadlock inside the sanitizer's allocator; the outer
    # limit ends such a run instead of letting it wait for ever.
    if ! timeout -s KILL $((seconds * 2 + 120)) "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 "${extra[@]}" \
        -max_len=1000 -dict="$root/fuzz/orvane.dict" -artifact_prefix="$build/findings/$t-" \
        -print_final_stats=1 "$build/corpus/$t" "$seeds" 2>"$build/findings/$t.log"; then
        echo "fuzz_$t found a failing input:"
        grep -E "ERROR|invariant|timeout|Test unit written" "$build/findings/$t.log" | head -20
        status=1
    fi
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" "$build/findings/$t.log" || true
done
exit $status
