#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Runs apt-get through sudo when not root. Wine needs the i386 architecture for wine32. lld and
# llvm (Debian 12: version 14, with the unversioned lld-link, llvm-nm and llvm-undname) build and
# check the stand-in host in Microsoft's C++ ABI. Emscripten builds Zorvex Studio's page, and
# Chromium runs it headless for its tests; Debian's emscripten runs on Debian's Node modules,
# which another node first on PATH does not look in without NODE_PATH.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs

packages=(
    cmake ninja-build g++ pkg-config make
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libcairo2-dev libfontconfig-dev fonts-dejavu-core
    locales
    clang libclang-rt-14-dev lld llvm binutils clang-format
    g++-mingw-w64-i686 wine wine32:i386
    valgrind zip unzip binutils-mingw-w64-i686 python3
    emscripten chromium
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    "${missing[@]}"
