#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Runs apt-get through sudo when not root. Wine needs the i386 architecture for wine32. lld and
# llvm (Debian 12: version 14, with the unversioned lld-link, llvm-nm and llvm-undname) build and
# check the stand-in host in Microsoft's C++ ABI. libpng decodes icons in the native
# zorvex-check. Emscripten builds Zorvex Studio's page, and Chromium runs it headless for its
# tests; Debian's emscripten runs on Debian's Node modules, which another node first on PATH does
# not look in without NODE_PATH. Then `npm ci` installs the npm packages package-lock.json pins
# (the weapon icons' art) into node_modules/, when they are not there as the lock has them.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs
cd "$(dirname "$0")/.."

# npm ci empties node_modules/ and installs the lock's packages: run it only when the lock is
# newer than the install npm recorded.
npm_packages() {
    if [ ! node_modules/.package-lock.json -nt package-lock.json ]; then
        npm ci --no-audit --no-fund --loglevel=error
    fi
}

packages=(
    cmake ninja-build g++ pkg-config make
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libcairo2-dev libfontconfig-dev fonts-dejavu-core librsvg2-dev nlohmann-json3-dev libpng-dev
    locales
    clang libclang-rt-14-dev lld llvm binutils clang-format
    g++-mingw-w64-i686 wine wine32:i386
    valgrind zip unzip binutils-mingw-w64-i686 python3
    emscripten chromium
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# npm comes with a Node.js of its own (NodeSource's has it); Debian's is for Debian's Node.js.
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    npm_packages
    exit 0
fi

echo "installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    "${missing[@]}"
npm_packages
