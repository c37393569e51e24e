#!/usr/bin/env bash
# Installs what a task needs from Debian's packages and is quick when everything
# is already there. Sourced by the other scripts.

# To build the game and run it, on X11 or natively on Wayland, in the font its
# forms are laid out with.
korvel_game_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland libwayland-dev
    fonts-dejavu-core
)
# To build the Debian package and check it.
korvel_package_packages=(
    dpkg-dev binutils file lintian appstream desktop-file-utils
)
# To build and run every test and the benchmark: unit tests, the programs that
# drive the real game under Xvfb and headless Weston, the checks of its
# desktop and AppStream files, and the board as screen readers see it (an
# accessibility bus in a D-Bus session of its own, read through AT-SPI); sway
# for a compositor that frames windows itself, openbox for a window manager on
# X11.
korvel_test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
    xvfb xauth xdotool imagemagick x11-utils weston sway openbox
    appstream desktop-file-utils
    python3-pyatspi at-spi2-core dbus
)

# Whether dpkg has the package installed (not removed, purged or half set up).
korvel_is_installed() {  # package name
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
    [[ $status == *" ok installed" ]]
}

# Installs the packages that are missing, as root or through sudo. apt's and
# dpkg's own lines go to a log, shown only when the installation fails.
korvel_install_missing() {  # package names
    local missing=()
    local pkg
    for pkg in "$@"; do
        korvel_is_installed "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            echo "Installing Debian packages needs root: sudo may ask for your password."
            sudo=(sudo)
        else
            echo "error: these Debian packages are missing: ${missing[*]}" >&2
            echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
            echo "    apt-get install ${missing[*]}" >&2
            echo "then run this script again." >&2
            return 1
        fi
    fi
    echo "Installing ${#missing[@]} missing Debian packages and what they need:" \
        "${missing[*]}"
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/korvel-apt.XXXXXX.log")
    if "${sudo[@]}" apt-get update -q >"$log" 2>&1 &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q \
            --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
        echo "Installed: $(grep -c '^Setting up ' "$log") packages."
        rm -f "$log"
    else
        tail -n 30 "$log" >&2
        echo "error: could not install: ${missing[*]} (apt's output: $log)" >&2
        return 1
    fi
}

# Builds with KORVEL_JOBS parallel jobs, every core unless it says otherwise.
korvel_configure_and_build() {  # build folder, then extra cmake arguments
    local dir=$1
    shift
    cmake -S "$korvel_root" -B "$korvel_root/$dir" "$@" >/dev/null &&
        cmake --build "$korvel_root/$dir" --parallel "${KORVEL_JOBS:-$(nproc)}"
}

# Sets the shared values of cmake/ProjectValues.cmake as shell variables:
# KORVEL_VERSION, KORVEL_APP_ID, KORVEL_PROGRAM, KORVEL_ICON_SIZES, ...
korvel_read_values() {
    eval "$(cmake -P "$korvel_root/cmake/ProjectValues.cmake")"
}

korvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
