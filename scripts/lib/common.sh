# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Shared by the project's scripts: the Debian packages the build and the tests
# need, and the Wine settings every run under Wine uses.

# What building and running the Linux program needs (scripts/run), and a
# virtual display for its screenshot when there is no display.
zandrel_run_packages=(
    cmake ninja-build g++
    qt6-base-dev libx11-dev qt6-translations-l10n
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation
    xvfb openbox x11-utils xdotool imagemagick
)

# What building the Debian package needs (scripts/package): the compiler
# and Qt, and dpkg-shlibdeps (dpkg-dev), which reads the program's libraries
# off the binary with `file` to name the package's dependencies.
zandrel_package_packages=(
    cmake ninja-build g++
    qt6-base-dev libx11-dev
    dpkg-dev file fakeroot
)

# Everything the tests need on top: the Windows toolchain (32-bit x86, the
# only Windows program), Wine for both kinds of prefix, the fuzzing compiler
# and the packaging checks.
zandrel_test_packages=(
    "${zandrel_run_packages[@]}"
    clang libclang-rt-14-dev googletest
    g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686
    wine wine64 wine32:i386
    python3 python3-pefile icoutils zip unzip
    dpkg-dev file fakeroot lintian desktop-file-utils
    xauth libglib2.0-bin man-db dosfstools bindfs
    qt6-wayland weston
    git reuse appstream
)
# Installed without what they recommend: for diffoscope, that is a tool for
# every file format it knows, hundreds of megabytes; it runs only to show
# how two builds differ, and reads the zip, the package and the PE header
# without them.
zandrel_test_packages_lean=(diffoscope-minimal)

# What making the release files needs (scripts/release): both programs' build
# and their archives.
zandrel_release_packages=(
    "${zandrel_package_packages[@]}"
    g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 binutils-mingw-w64-i686
    python3 zip git
)

# Builds and tests write and read file names with accents, and Wine and
# the X tools take text in the locale's character set: under C or POSIX,
# which a bare system or an empty environment leaves, they cannot. When
# the caller's locale is not UTF-8, take C.UTF-8, which glibc always has.
zandrel_utf8_locale() {
    [ "$(locale charmap 2>/dev/null)" = UTF-8 ] && return 0
    export LC_ALL=C.UTF-8
    unset LANGUAGE
}
zandrel_utf8_locale

# Installs what is missing of a list ("run", "package", "test" or "release";
# "test" by default), with its lean part, if any, without recommended
# packages; quick when everything is there already.
zandrel_install_packages() {
    local -n wanted=zandrel_${1:-test}_packages
    local missing=() lean=() p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if declare -p "zandrel_${1:-test}_packages_lean" >/dev/null 2>&1; then
        local -n wanted_lean=zandrel_${1:-test}_packages_lean
        for p in "${wanted_lean[@]}"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || lean+=("$p")
        done
    fi
    [ ${#missing[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && return 0
    [ ${#missing[@]} -gt 0 ] && echo "Installing: ${missing[*]}"
    # 32-bit Wine comes from the i386 architecture, which dpkg must know first.
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture to dpkg, for 32-bit Wine"
        zandrel_as_root dpkg --add-architecture i386 || return 1
    fi
    zandrel_apt_get update || return 1
    if [ ${#missing[@]} -gt 0 ]; then
        zandrel_apt_get install -y "${missing[@]}" || return 1
    fi
    if [ ${#lean[@]} -gt 0 ]; then
        echo "Installing without recommended packages: ${lean[*]}"
        zandrel_apt_get install -y --no-install-recommends "${lean[@]}" || return 1
    fi
}

# Runs a command as root: itself when we are root, through sudo otherwise.
# sudo keeps none of the caller's environment, so what the command needs is
# given to it through env, after sudo.
zandrel_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        env "$@"
    else
        sudo env "$@"
    fi
}

# apt-get as root, asking nothing: no package's configuration question
# (tzdata's "Geographic area:" would wait for ever), nothing read from
# standard input, and another install's lock waited for rather than failed.
zandrel_apt_get() {
    zandrel_as_root DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -q "$@" </dev/null
}

# Wine settings for a Windows build tree ($1), in a prefix of the tree's own
# for one kind of Windows ($2): 32 (the default) for a 32-bit prefix
# (WINEARCH=win32, as game installers for old titles make them) in
# <build>/wine32, 64 for a 64-bit prefix, where 32-bit programs run under
# WoW64, in <build>/wine64. Quiet, without Mono and Gecko. The prefix is made
# on first use, and again when it cannot run 32-bit programs (one made before
# 32-bit Wine was installed never can).
zandrel_wine_env() {
    local build=$1 bits=${2:-32}
    case $bits in
    32 | 64) ;;
    *)
        echo "zandrel_wine_env: the prefix is 32 or 64, not '$bits'" >&2
        return 2
        ;;
    esac
    [ -n "$build" ] && [ -d "$build" ] || {
        echo "zandrel_wine_env: '$build' is not a build folder" >&2
        return 2
    }
    export WINEPREFIX="$build/wine$bits" WINEARCH=win$bits WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local kernel32="$WINEPREFIX/drive_c/windows/system32/kernel32.dll"
    [ "$bits" = 64 ] && kernel32="$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll"
    [ -f "$WINEPREFIX/system.reg" ] && [ -f "$kernel32" ] && return 0
    if command -v dpkg-query >/dev/null && ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
        echo "zandrel_wine_env: 32-bit Wine (wine32:i386) is not installed: no prefix made" >&2
        return 1
    fi
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w 2>/dev/null
    [ -f "$kernel32" ] || {
        echo "zandrel_wine_env: Wine could not make the $bits-bit prefix $WINEPREFIX" >&2
        return 1
    }
}

# Stops the Wine server of a build tree's prefix ($2: 32 or 64; both when
# omitted), never anyone else's, and waits until it has gone.
zandrel_wine_stop() {
    local bits prefix
    for bits in ${2:-32 64}; do
        prefix="$1/wine$bits"
        if [ -f "$prefix/system.reg" ]; then
            WINEPREFIX="$prefix" wineserver -k 2>/dev/null
            WINEPREFIX="$prefix" wineserver -w 2>/dev/null
        fi
    done
    return 0
}
