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
# LeakSanitizer's scan at exit can fault on the threads of Mesa's software renderer, so the
# OpenGL tests run without the leak check; the other sanitizers stay on for them.
gl_tests='^(RendererTest|QuadMeshRendererTest|RenderCommandTest|SceneRendererTest|UiRendererTest|CameraCaptureTest|CaptureScreenshotGlTest|MaterialShaderTest|ParticlePictureTest|ChunkQuadPictureTest|PlayerPicturesTest|PickaxePreviewTest|WindowTest|PlayWindowTest|NewPlayerRunTest)\.'
ctest --test-dir build-check --output-on-failure -j "$jobs" -E "$gl_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
    ctest --test-dir build-check --output-on-failure -j "$jobs" -R "$gl_tests"
