#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With "tests" as argument, also the Java VM the host library's tests load it
# into and jq, which reads ctest's list of test programs; with "fuzz", clang
# and its libFuzzer runtime, which only the fuzz preset needs.
set -euo pipefail
packages=(cmake g++ make pkg-config googletest libgtest-dev libbenchmark-dev libpng-dev
          libfreetype-dev libtinyxml2-dev nlohmann-json3-dev fonts-dejavu-core
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libcairo2-dev libespeak-ng-dev libmp3lame-dev fonts-noto-color-emoji
          locales)
case "${1:-}" in
  tests) packages+=(default-jdk-headless jq) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
