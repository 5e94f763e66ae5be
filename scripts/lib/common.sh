# Shared by the project's scripts: the Debian packages the build and the tests
# need, and the Wine settings every run under Wine uses.

zandrel_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev googletest
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64
    qt6-base-dev libx11-dev
    xvfb xauth openbox x11-utils xdotool imagemagick
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation
    python3 python3-pefile icoutils zip
)

# Installs what is missing; quick when everything is there already.
zandrel_install_packages() {
    local missing=() p
    for p in "${zandrel_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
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
