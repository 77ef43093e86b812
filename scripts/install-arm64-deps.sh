#!/usr/bin/env bash
# Installs what the 64-bit ARM cross build needs on a Debian build machine:
# the cross compiler, the user-mode emulator the tests run under, and the
# arm64 builds of the libraries the target links, through multiarch. The
# build machine's own packages (the sample generator runs there) come from
# install-deps.sh.
set -euo pipefail
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# SDL_mixer needs a JACK library, which two packages provide and which cannot
# both be installed. Unnamed, apt may take the other one for arm64 and remove
# the build machine's to make room; the arm64 one is the same as the
# machine's.
jack=libjack-dev
if dpkg-query -W -f='${Status}' libjack-jackd2-dev 2>/dev/null | grep -q "install ok installed"; then
  jack=libjack-jackd2-dev
fi
packages=(crossbuild-essential-arm64 qemu-user)
for p in libgtest-dev libbenchmark-dev libpng-dev libfreetype-dev libtinyxml2-dev \
         libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev "$jack"; do
  packages+=("$p:arm64")
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo_cmd dpkg --add-architecture arm64
fi
$sudo_cmd apt-get update -qq
# Without recommends: they would bring a second, arm64 copy of tools the
# build machine already runs (drivers, daemons, documentation).
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
