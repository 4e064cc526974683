# Shared by the scripts: the project root, package installation and the build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# The Debian packages each script needs on a new Debian 12 machine, installed without their
# recommendations. scripts/check-packages proves the build lists against what a build opens.
# Building: Qt's Charts module needs Qt6OpenGL's CMake files, which qt6-base-dev only recommends.
# The frame-time layer is built against Debian's Vulkan headers; the frame-time recorders are
# built for 32-bit processes too (g++-multilib), and so is the OpenGL test program, linked
# against Mesa's i386 libraries. Every build goes through ccache (the package guard's in its
# recache mode, so that the compilers run for real).
# Lutris's game files are read with yaml-cpp (libyaml-cpp-dev). The runner draws its PNG chart
# from the report's SVG with Qt's SVG module (qt6-svg-dev). The translations are made with Qt
# Linguist's lupdate and lrelease (qt6-l10n-tools), which CMake finds through the files of
# qt6-tools-dev.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev
    qt6-l10n-tools qt6-tools-dev
    libqt6opengl6-dev libgl-dev libvulkan-dev libyaml-cpp-dev ccache g++-multilib
    libgl1:i386 libegl1:i386 libgl1-mesa-dri:i386 libegl-mesa0:i386)
# What the tests need besides: a virtual X server and its authority tool, the tools that look at
# a real window (xwininfo, ImageMagick's import and identify, python3 with libX11 to close it)
# and a font, so the window's screenshot shows text; vkcube on Mesa's software Vulkan driver
# (lavapipe) for the frame-time layer; the MinGW-w64 compiler and Wine for the crashing
# Windows game that a run must close (test_runcrash); script (bsdutils) for the runner's
# progress line on a pseudo-terminal; dbus-daemon for the private session bus on which the
# desktop's notification and taskbar progress are checked; DejaVu's condensed face, which the
# form's font takes when the normal width does not fit (the window test opens it when it is
# there); Chromium, which renders the shareable report headless for its pictures and DOM, and
# tidy, which validates its HTML. The OpenGL capture's tests run the 32-bit GL program (see BUILD_PACKAGES)
# through qemu-i386 (qemu-user) where the kernel runs no 32-bit programs itself, and the layer's
# test the 32-bit Vulkan program on lavapipe's i386 driver and loader; the 32-bit
# Windows test game is built with the i686 MinGW-w64 compiler (it runs where wine32 can, see
# ensure_wine32). The lab's playbook runs for real against sshd's on loopback addresses:
# ansible-core and openssh-server (with its client) are for that test alone. The readers of the
# stored files are run under a locale whose numbers have a comma, compiled by localedef from the
# sources in Debian's locales package into a folder of the test's own (tests/support/commalocale.h).
TEST_PACKAGES=(bsdutils dbus-daemon xvfb xauth imagemagick x11-utils python3 libx11-6 locales
    fonts-dejavu-core fonts-dejavu-extra
    vulkan-tools mesa-vulkan-drivers g++-mingw-w64-x86-64-posix wine64 wine chromium tidy
    qemu-user g++-mingw-w64-i686-posix mesa-vulkan-drivers:i386 libvulkan1:i386
    ansible-core openssh-server openssh-client)
# scripts/bench: Google Benchmark, and the tools that time and measure whole programs.
# The frame-time layer's cost is measured with vkcube on lavapipe in a virtual display.
BENCH_PACKAGES=(libbenchmark-dev hyperfine time python3 xvfb vulkan-tools mesa-vulkan-drivers)
# scripts/fuzz: clang with libFuzzer and the sanitizer runtimes, and llvm-ar, which CMake
# takes for clang's static libraries when it is there (as on a machine with LLVM's tools).
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm)
# scripts/test-windows: cmake to read the source lists, the MinGW-w64 compiler and Wine; g++ for
# the Linux side of the test; ccache for both compilers; Xvfb for Wine's crash dialog;
# and pgrep to find the program Wine started.
WINDOWS_PACKAGES=(cmake g++ g++-mingw-w64-x86-64-posix ccache wine64 wine procps xvfb)
# scripts/package: dpkg-buildpackage (dpkg-dev) with debhelper for the source package in
# debian/, and build-essential, which dpkg-buildpackage asks for beside the Build-Depends; the
# validators of the desktop entry and the AppStream metainfo; dpkg-shlibdeps reads the i386 C
# library's dependency information for the 32-bit frame-time recorders (libc6:i386).
PACKAGE_PACKAGES=(dpkg-dev build-essential debhelper desktop-file-utils appstream libc6:i386)
# scripts/test-package: Debian's checker of packages (lintian), and the installed program
# under a virtual X server, seen and closed.
TEST_PACKAGE_PACKAGES=(lintian xvfb xauth x11-utils python3 libx11-6 fonts-dejavu-core)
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

# The compiler cache: one folder per user that outlives the build trees and the clones, so a
# fresh clone (CI's) compiles only what changed since the last build on the machine. Paths
# under the tree are hashed relative to it, so clones in other folders share the entries.
# Set here rather than in a global configuration, which a cache folder named in
# the environment would not read anyway.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# The libraries and the tests compile Qt's headers once, as precompiled headers; ccache
# caches the sources that use them only when told that their time stamps and defines are
# taken care of (the build makes each header again whenever what it holds changes).
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

# The build trees the scripts share, one per configuration, so that CI builds each once:
# the suite (scripts/test), the suite under the sanitizers, Release with the benchmarks
# (scripts/bench, and the package in CI), the fuzzers (clang) and the Windows test programs.
TEST_TREE="$ROOT/build"
ASAN_TREE="$ROOT/build-asan"
BENCH_TREE="$ROOT/build-bench"
FUZZ_TREE="$ROOT/build-fuzz"
WINDOWS_TREE="$ROOT/build-windows"

# build DIR BUILD_TYPE [cmake options...] configures and builds into DIR, through ccache.
build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

# The configurations of the shared trees: build_<name> DIR.
build_test() { build "$1" RelWithDebInfo -DBUILD_TESTING=ON; }
build_asan() { build "$1" Debug -DBUILD_TESTING=ON -DQUILLMARK_SANITIZE=ON; }
build_bench() { build "$1" Release -DBUILD_TESTING=OFF -DQUILLMARK_BENCHMARKS=ON; }

# Wine as the tests run it: no debug output, no Mono or Gecko installers, no menu entries, no
# window of any kind.
wine_settings() {
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
}
# make_wine_prefix DIR: a new Wine prefix in DIR, its server ended when done. Its user folders
# link to a private home beside it (DIR.home), never into the real one. Making one takes
# Wine from 15 s to minutes; a copy of it takes seconds, so CI makes one prefix per run
# (QUILLMARK_WINE_PREFIX_TEMPLATE) and the tests that need a prefix of their own copy it.
make_wine_prefix() {
    local dir="$1"
    mkdir -p "$dir.home"
    (
        wine_settings
        export WINEPREFIX="$dir" HOME="$dir.home"
        local status=0
        timeout 300 wineboot --init >"$dir.home/wineboot.log" 2>&1 || status=$?
        case "$status" in
        0) ;;
        124) echo "wineboot did not finish within 300 s" >&2; exit 1 ;;
        *)
            tail -n 5 "$dir.home/wineboot.log" >&2
            echo "wineboot failed (status $status)" >&2
            exit 1
            ;;
        esac
        timeout 60 wineserver -w >/dev/null 2>&1 || true
        [ -f "$dir/system.reg" ] || { echo "wineboot made no prefix in $dir" >&2; exit 1; }
    )
}
# with_wine_prefix COMMAND...: runs the command (a build, say) while a Wine prefix for the
# tests is made beside it, unless one is named already (CI makes one for its whole run); the
# tests that need a prefix then copy it instead of each booting Wine. Wine's boot waits more
# than it computes, so it costs the build little. The prefix is removed when the script ends.
with_wine_prefix() {
    if [ -n "${QUILLMARK_WINE_PREFIX_TEMPLATE:-}" ] || ! command -v wineboot >/dev/null; then
        "$@"
        return
    fi
    local work status=0 job
    work="$(mktemp -d "${TMPDIR:-/tmp}/quillmark-wine-XXXXXX")"
    # shellcheck disable=SC2064 # the folder is known now
    trap "WINEPREFIX='$work/prefix' timeout 30 wineserver -k >/dev/null 2>&1 || true; rm -rf '$work'" EXIT
    make_wine_prefix "$work/prefix" >"$work/log" 2>&1 &
    job=$!
    "$@" || status=$?
    if wait "$job"; then
        export QUILLMARK_WINE_PREFIX_TEMPLATE="$work/prefix"
    else
        echo "No Wine prefix for the tests to copy (each makes its own):" >&2
        cat "$work/log" >&2
    fi
    return "$status"
}

# new_wine_prefix DIR: DIR becomes a Wine prefix: a copy of the run's prefix when there is one,
# else a new one.
new_wine_prefix() {
    local template="${QUILLMARK_WINE_PREFIX_TEMPLATE:-}"
    if [ -n "$template" ] && [ -f "$template/system.reg" ]; then
        echo "Copying the Wine prefix $template"
        cp -a --reflink=auto "$template" "$1"
    else
        echo "Preparing a Wine prefix"
        make_wine_prefix "$1"
    fi
}
