#!/usr/bin/env bash
# Installs the Debian 12 packages Tarrowind needs to build, test and run.
# Installs only what is missing; runs apt-get update at most once. Needs root (or sudo).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config git clang-format ca-certificates
  # libraries
  zlib1g-dev libglm-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libsdl2-dev libepoxy-dev
  libegl-dev libgl-dev libopengl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core libharfbuzz-dev
  libpng-dev libzip-dev libcurl4-openssl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  nginx libcpp-httplib-dev openssl
  xvfb xauth libx11-dev libxtst-dev
  # desktop services used when present (URL opener, notifications)
  xdg-utils libnotify-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
