#!/usr/bin/env bash
# Installs what a task needs from Debian's packages and is quick when everything
# is already there. Sourced by the other scripts.

# To build the game and run it, on X11 or natively on Wayland, in the font its
# forms are laid out with.
korvel_game_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland
    fonts-dejavu-core
)
# To build the Debian package and check it.
korvel_package_packages=(
    dpkg-dev file lintian
)
# To build and run every test and the benchmark: unit tests, the programs that
# drive the real game under Xvfb and headless Weston, the checks of its
# desktop and AppStream files, and the board as screen readers see it (an
# accessibility bus in a D-Bus session of its own, read through AT-SPI).
korvel_test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils weston
    appstream desktop-file-utils
    python3-pyatspi at-spi2-core dbus
)

korvel_install_missing() {  # package names
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these packages are missing and neither root nor sudo is available:" >&2
            echo "  ${missing[*]}" >&2
            echo "Install them with: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" || {
        echo "error: could not install: ${missing[*]}" >&2
        return 1
    }
}

korvel_configure_and_build() {  # build folder, then extra cmake arguments
    local dir=$1
    shift
    cmake -S "$korvel_root" -B "$korvel_root/$dir" "$@" >/dev/null &&
        cmake --build "$korvel_root/$dir" --parallel "$(nproc)"
}

korvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
