#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test once, in an optimised build with the
# address and undefined-behaviour sanitizers (one build keeps the run well inside CI's time on
# two cores).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Build (sanitizers on, optimised, line tables only)"
# The benchmarks are left out: they are timed in a plain build (see the README).
bash scripts/build.sh build-check -DTARROWIND_WERROR=ON -DTARROWIND_SANITIZE=ON \
    -DTARROWIND_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"

echo "== Test"
# Shards of the test binary, a few per core: one process per test would start the sanitized
# binary and its runtime 800 times, most of the run's CPU time. A failing shard prints its whole
# output; in the end, how many tests passed.
run_shard() {
    local log
    log=$(mktemp)
    if ! GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$1 build-check/tests/tarrowind_tests \
        --gtest_filter="$filter" --gtest_brief=1 >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        return 1
    fi
    grep '^\[  PASSED  \]' "$log"
    rm -f "$log"
}
run_shards() {
    export filter=$1 shards=$((2 * jobs))
    export -f run_shard
    seq 0 $((shards - 1)) | xargs -P "$jobs" -I{} bash -c 'run_shard {}' |
        awk '/^\[  PASSED  \]/ {n += $4; next} {print} END {print n " tests passed"}'
    return "${PIPESTATUS[1]}"
}

# LeakSanitizer's scan at exit can fault on the threads of Mesa's software renderer, so the
# OpenGL tests run without the leak check; the other sanitizers stay on for them.
gl_suites='RendererTest QuadMeshRendererTest RenderCommandTest SceneRendererTest UiRendererTest
    CameraCaptureTest CaptureScreenshotGlTest MaterialShaderTest ParticlePictureTest
    ChunkQuadPictureTest PlayerPicturesTest PickaxePreviewTest WindowTest PlayWindowTest
    NewPlayerRunTest StartScreenRunTest WorldScenePictureTest WorldSceneGlTest WorldSceneDrawTest'
gl_filter=$(printf '%s.*:' $gl_suites)
run_shards "-${gl_filter%:}"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 run_shards "${gl_filter%:}"
