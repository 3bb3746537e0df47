#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
# Warnings in the project's code stop the build.
#
#   scripts/test.sh              the build in build/
#   scripts/test.sh --sanitize   a separate build in build-sanitize/ under
#                                AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test.sh --tsan       a separate build in build-tsan/ under
#                                ThreadSanitizer, of the tests of tests/core/db,
#                                tests/listings and tests/reports (no windows)
#
# VESKAROL_JOBS sets how many jobs build and test at once (all cores by
# default) in the ThreadSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
tsan=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        --tsan) tsan=1 ;;
        *) echo "Uso: scripts/test.sh [--sanitize | --tsan]" >&2; exit 2 ;;
    esac
done
if [ "$sanitize" = 1 ] && [ "$tsan" = 1 ]; then
    echo "--sanitize y --tsan van en compilaciones separadas: elija una." >&2
    exit 2
fi

"$root/scripts/install-deps.sh"
if [ "$sanitize" = 1 ]; then
    build=${VESKAROL_BUILD_DIR:-$root/build-sanitize}
    # Leaks of the libraries we link (fonts, the page engine, Qt's plugins)
    # are theirs; ours are still reported. The page engine frees some of its
    # own objects with another size than it made them, inside the library.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:new_delete_type_mismatch=0:detect_stack_use_after_return=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/sanitize-leaks.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitize-ub.supp}
    VESKAROL_BUILD_DIR=$build "$root/scripts/build.sh" -DVESKAROL_SANITIZE=ON -DVESKAROL_WERROR=OFF \
        -DVESKAROL_BUILD_BENCHMARKS=OFF
    timeout=1800
elif [ "$tsan" = 1 ]; then
    build=${VESKAROL_BUILD_DIR:-$root/build-tsan}
    # Any report fails the test that made it; the suppressions are for the
    # libraries we link, which are not built under ThreadSanitizer.
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/sanitize-thread.supp}
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" \
        -DVESKAROL_TSAN=ON -DVESKAROL_WERROR=OFF -DVESKAROL_BUILD_BENCHMARKS=OFF -DVESKAROL_TEST_DEBUG_INFO=ON
    # Only what those tests need.
    cmake --build "$build" --target vesk_pruebas_hilos --parallel "${VESKAROL_JOBS:-$(nproc)}"
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    cd "$build"
    # The windows' tests of those folders are not built here: they are left
    # out as tests not built, which carry no label.
    ctest --output-on-failure --parallel "${VESKAROL_JOBS:-$(nproc)}" --timeout 1800 \
        -L '^(core/db|listings|reports)(/|$)'
    exit
else
    build=${VESKAROL_BUILD_DIR:-$root/build}
    "$root/scripts/build.sh" -DVESKAROL_WERROR=ON
    timeout=600
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout "$timeout"
