#!/usr/bin/env bash
# Runs a command where Qt's accessibility is as a screen reader's desktop has
# it: a virtual X server of its own, a D-Bus session of its own with the
# accessibility bus started in it, and Qt's bridge to that bus switched on
# (Qt only watches for the bus and never starts it; on the offscreen platform
# it has no bridge at all). Each run has its own runtime folder and home, so
# runs side by side never share a bus.
#
# usage: WithAccessibilityBus.sh command [arguments]
# Exit: the command's status; 77 (skipped) when the tools are missing.
set -euo pipefail

source "$(dirname "$0")/../smoke/SmokeSupport.sh"
require_tools Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$HOME"
start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset WAYLAND_DISPLAY
status=0
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || { echo "FAIL: no accessibility bus" >&2; exit 1; }
    "$@"' run "$@" 2> >(grep -v -e "Failed to set fd limit" -e "^dbus-daemon\[" >&2) || status=$?
exit "$status"
