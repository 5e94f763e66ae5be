# Shared by the project's scripts: the Debian packages the build and the tests
# need, and the Wine settings every run under Wine uses.

# What building and running the Linux program needs (scripts/run), and a
# virtual display for its screenshot when there is no display.
zandrel_run_packages=(
    cmake ninja-build g++
    qt6-base-dev libx11-dev qt6-translations-l10n
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation
    xvfb xauth openbox x11-utils xdotool imagemagick
)

# Everything the tests need on top: the Windows toolchains for 64-bit and
# 32-bit x86, Wine for both kinds of prefix, the fuzzing compiler and the
# packaging checks.
zandrel_test_packages=(
    "${zandrel_run_packages[@]}"
    clang libclang-rt-14-dev googletest
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    wine wine64 wine32:i386
    python3 python3-pefile icoutils zip
    dpkg-dev fakeroot lintian desktop-file-utils
)

# Installs what is missing of a list ("run" or "test"; "test" by default);
# quick when everything is there already.
zandrel_install_packages() {
    local -n wanted=zandrel_${1:-test}_packages
    local missing=() p
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    # 32-bit Wine comes from the i386 architecture, which dpkg must know first.
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386 || return 1
    fi
    $sudo apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# A Wine prefix of the build tree's own, quiet, without Mono and Gecko.
zandrel_wine_env() {
    export WINEPREFIX="$1/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w 2>/dev/null || true
    fi
}

# Stops this prefix's Wine server only, never anyone else's.
zandrel_wine_stop() {
    [ -d "$1/wine" ] && WINEPREFIX="$1/wine" wineserver -k 2>/dev/null
    return 0
}
