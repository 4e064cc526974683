# Shared by the scripts: the project root, package installation and the build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# The Debian packages each script needs on a new Debian 12 machine, installed without their
# recommendations. scripts/check-packages proves the build lists against what a build opens.
# Building: Qt's Charts module needs Qt6OpenGL's CMake files, which qt6-base-dev only recommends.
# The frame-time layer is built against Debian's Vulkan headers; the frame-time recorders are
# built for 32-bit processes too (g++-multilib).
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-charts-dev
    libqt6opengl6-dev libgl-dev libvulkan-dev g++-multilib)
# What the tests need besides: a virtual X server and its authority tool, the tools that look at
# a real window (xwininfo, ImageMagick's import and identify, python3 with libX11 to close it)
# and a font, so the window's screenshot shows text; vkcube on Mesa's software Vulkan driver
# (lavapipe) for the frame-time layer; the MinGW-w64 compiler and Wine for the crashing
# Windows game that a run must close (test_runcrash); script (bsdutils) for the runner's
# progress line on a pseudo-terminal; DejaVu's condensed face, which the form's font takes when
# the normal width does not fit (the window test opens it when it is there).
# The OpenGL capture's tests run a 32-bit GL program on Mesa's i386 libraries, through
# qemu-i386 (qemu-user) where the kernel runs no 32-bit programs itself; the 32-bit Windows
# test game is built with the i686 MinGW-w64 compiler (it runs where wine32 can, see
# ensure_wine32).
TEST_PACKAGES=(bsdutils xvfb xauth imagemagick x11-utils python3 libx11-6 fonts-dejavu-core
    fonts-dejavu-extra
    vulkan-tools mesa-vulkan-drivers g++-mingw-w64-x86-64-posix wine64 wine
    libgl1:i386 libgl1-mesa-dri:i386 libegl1:i386 libegl-mesa0:i386 qemu-user
    g++-mingw-w64-i686-posix)
# scripts/bench: Google Benchmark, and the tools that time and measure whole programs.
# The frame-time layer's cost is measured with vkcube on lavapipe in a virtual display.
BENCH_PACKAGES=(libbenchmark-dev hyperfine time python3 xvfb vulkan-tools mesa-vulkan-drivers)
# scripts/fuzz: clang with libFuzzer and the sanitizer runtimes, and llvm-ar, which CMake
# takes for clang's static libraries when it is there (as on a machine with LLVM's tools).
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm)
# scripts/test-windows: cmake to read the source lists, the MinGW-w64 compiler and Wine; g++ for
# the Linux side of the test; Xvfb for Wine's crash dialog;
# and pgrep to find the program Wine started.
WINDOWS_PACKAGES=(cmake g++ g++-mingw-w64-x86-64-posix wine64 wine procps xvfb)
# scripts/package: dpkg-shlibdeps (dpkg-dev) and file for CPack's dependency list, and the
# validators of the desktop entry and the AppStream metainfo; dpkg-shlibdeps reads the i386 C
# library's dependency information for the 32-bit frame-time recorders (libc6:i386).
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream libc6:i386)
# scripts/test-package: the installed program under a virtual X server, seen and closed.
TEST_PACKAGE_PACKAGES=(xvfb xauth x11-utils python3 libx11-6 fonts-dejavu-core)
# scripts/check-packages: the tracer and the script that reads its traces.
CHECK_PACKAGES=(strace python3)

apt_updated=0
# ensure_packages PKG... installs whichever of the packages is missing.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Installing ${missing[*]} needs root (or sudo)." >&2; exit 1; }
        sudo=sudo
    fi
    echo "Installing: ${missing[*]}"
    # Packages of another architecture (name:i386) need it added to dpkg first.
    local arch
    for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
        if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            $sudo dpkg --add-architecture "$arch"
            apt_updated=0
        fi
    done
    if [ "$apt_updated" -eq 0 ]; then
        $sudo apt-get update -qq
        apt_updated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# runs_32bit_programs: whether this kernel starts 32-bit x86 programs (some virtual machines'
# kernels are built without it); needs the i386 C library, which the test list brings.
runs_32bit_programs() {
    [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# ensure_wine32: Wine for 32-bit Windows programs, where the kernel runs 32-bit programs. Not
# elsewhere: with wine32 installed, the wine command starts its 32-bit loader first for every
# program, and where that cannot run no Windows program starts at all.
ensure_wine32() {
    if runs_32bit_programs; then
        ensure_packages wine32:i386
    fi
}

# build DIR BUILD_TYPE [cmake options...] configures and builds into DIR.
build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
