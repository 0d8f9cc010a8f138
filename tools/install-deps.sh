#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run ("run") or,
# in addition, to build and run its tests ("test"). Quiet and quick when
# everything is already there.
set -euo pipefail

BUILD_PACKAGES=(g++ cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev libfontconfig-dev
  libvorbis-dev libogg-dev libpng-dev libjpeg-dev liblua5.1-0-dev libtolua++5.1-dev libgl-dev
  fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra fonts-yanone-kaffeesatz fonts-paratype)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xfonts-base
  libgl1-mesa-dri libegl1 libegl-mesa0 clang libclang-rt-14-dev)

packages=("${BUILD_PACKAGES[@]}")
if [ "${1:-run}" = test ]; then packages+=("${TEST_PACKAGES[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
