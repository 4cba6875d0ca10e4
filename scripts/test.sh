#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then the same tests again in an
# address- and undefined-behaviour-sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== Build and test"
# Without debug information: the tests report file and line themselves, and the build is
# much quicker on a small machine.
bash scripts/build.sh build -DTARROWIND_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Sanitizer build and test"
# Unoptimised with line tables only: enough for the sanitizers' reports, and a quicker build.
bash scripts/build.sh build-sanitize -DTARROWIND_WERROR=ON -DTARROWIND_SANITIZE=ON \
    -DTARROWIND_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1"
# LeakSanitizer's scan at exit can fault on the threads of Mesa's software renderer, so the
# OpenGL tests run there without the leak check; the other sanitizers stay on for them.
gl_tests='^(RendererTest|RenderCommandTest|SceneRendererTest|UiRendererTest|CameraCaptureTest|CaptureScreenshotGlTest)\.'
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E "$gl_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -R "$gl_tests"
