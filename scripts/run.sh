#!/usr/bin/env bash
# Installs what is missing, builds the game and its built-in content and opens the game in a
# window at the start screen. Arguments go to `tarrowind` (a subcommand such as `play --world ID`
# opens one world directly).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTARROWIND_BENCHMARKS=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target tarrowind tarrowind_content
exec build-release/app/tarrowind "$@"
