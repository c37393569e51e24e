#!/usr/bin/env bash
# The real game on sway's headless backend, a compositor that draws the frames
# of its windows (it offers xdg-decoration): the protocol log shows the
# server-side mode agreed for the main window, sway frames it (its tree gives
# the window a normal border, not a client-side one), and the game draws no
# title bar of its own: its surface is only the menu bar and the client area,
# 227 pixels wide at the first board size.
#
# usage: SwayFrameTest.sh path/to/korvel-game
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game}
source "$(dirname "$0")/SmokeSupport.sh"
require_tools sway swaymsg
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$work/config"

# sway refuses to run as root; then it runs as nobody, in a runtime folder of
# that user's, and the game (still root) connects to its socket there.
as_user=()
if [ "$(id -u)" = 0 ]; then
    require_tools setpriv
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 711 "$work"
    chown 65534:65534 "$XDG_RUNTIME_DIR" "$work/config"
fi
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman HOME=$work \
    timeout 60 "${as_user[@]}" sway -c "$work/config" >"$work/sway.log" 2>&1 &
helper_pid=$!
sway_up() { ls "$XDG_RUNTIME_DIR"/wayland-? && ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; }
wait_for 100 sway_up || fail "sway did not start: $(tail -n 5 "$work/sway.log")"
socket=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-?)")
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
export SWAYSOCK

game_log=$work/game.log
env -u DISPLAY WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 timeout 60 "$game" >"$game_log" 2>&1 &
game_pid=$!
# zxdg_toplevel_decoration_v1.configure(2): sway chose server-side frames.
agreed() {
    kill -0 "$game_pid" 2>/dev/null || return 0
    grep -q 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' "$game_log" &&
        grep -q 'xdg_surface@[0-9]*\.ack_configure' "$game_log"
}
wait_for 100 agreed && kill -0 "$game_pid" 2>/dev/null ||
    fail "no server-side frame agreed: $(grep -i decoration "$game_log" | tail -n 5)"
grep -q 'get_toplevel_decoration' "$game_log" || fail "the game asked for no frame"
size=$(grep -o 'xdg_toplevel@[0-9]*\.set_max_size([0-9, ]*)' "$game_log" | tail -n 1 |
    grep -o '([0-9, ]*)')
[[ $size == "(227, "* ]] || fail "the window's surface is $size, not 227 pixels wide"

# sway's view of the window: its border and the geometry of its surface, from
# its tree on one line.
framed() {
    swaymsg -t get_tree | tr -d '\n' | tr -s ' ' |
        grep -oE '"border": "[a-z]+", "current_border_width": [0-9]+, "rect": \{[^}]*\}, '`
            `'"deco_rect": \{[^}]*\}, "window_rect": \{[^}]*\}, "geometry": \{[^}]*\}, '`
            `'"name": "Korvel Game"' >"$work/tree"
}
wait_for 50 framed || fail "sway shows no window 'Korvel Game'"
grep -q '"border": "normal"' "$work/tree" || fail "sway does not frame the window: $(cat "$work/tree")"
grep -qE '"geometry": \{ "x": 0, "y": 0, "width": 227, ' "$work/tree" ||
    fail "the window has a frame of its own: $(cat "$work/tree")"
echo "ok: sway frames the window (server-side mode agreed), the game draws no title bar $size"
