#!/usr/bin/env bash
# Installs the Debian packages a build needs; does nothing when they are all present.
# Usage: scripts/deps.sh run|test|package
set -euo pipefail

run_pkgs=(cmake ninja-build g++ pkg-config ccache nlohmann-json3-dev libssl-dev libbox2d-dev libglm-dev
    libsdl2-dev libsdl2-ttf-dev libglew-dev libpng-dev libtinygltf-dev fonts-dejavu-core
    fonts-materialdesignicons-webfont)
test_pkgs=(clang-format libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth libgl1-mesa-dri
    libxtst-dev openbox file appstream lld)
# Building the Debian package (scripts/package): CPack's library dependencies, the screenshot, lintian.
package_pkgs=(dpkg-dev file xvfb xauth libgl1-mesa-dri lintian)

pkgs=("${run_pkgs[@]}")
case "${1:-run}" in
test) pkgs+=("${test_pkgs[@]}") ;;
package) pkgs+=("${package_pkgs[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing Debian packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
