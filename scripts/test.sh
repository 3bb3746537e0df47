#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
# Warnings in the project's code stop the build.
#
#   scripts/test.sh              the build in build/
#   scripts/test.sh --sanitize   a separate build in build-sanitize/ under
#                                AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=1 ;;
        *) echo "Uso: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
    esac
done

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
else
    build=${VESKAROL_BUILD_DIR:-$root/build}
    "$root/scripts/build.sh" -DVESKAROL_WERROR=ON
    timeout=600
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout "$timeout"
