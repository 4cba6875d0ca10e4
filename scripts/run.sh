#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to tarrowind.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh build-release -DTARROWIND_BENCHMARKS=OFF
exec build-release/app/tarrowind "$@"
