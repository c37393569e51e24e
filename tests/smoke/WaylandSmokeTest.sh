#!/usr/bin/env bash
# Starts the real game natively on Wayland, in a Weston of its own, and checks
# what a player sees: the window with the game's title and id, and the board.
#  1. Under Weston's headless backend: the window is mapped and the empty board
#     is on the screen.
#  2. Weston's headless backend has no input devices, so Weston then runs with
#     its X11 backend on a virtual X server, where xdotool's pointer reaches the
#     game through Weston's seat (the game itself sees no X display): one click
#     shows the cross and the computer's ring, and the close button of the
#     frame the game draws on Weston ends the game with status 0.
#
# usage: WaylandSmokeTest.sh path/to/korvel-game [screenshot.png to keep]
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game [screenshot.png]}
keep_shot=${2:-}
convert=/usr/bin/convert  # Debian's ImageMagick: another convert may come first on PATH
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool weston weston-screenshooter "$convert"
eval "$(cmake -P "$(dirname "$0")/../../cmake/ProjectValues.cmake")"  # KORVEL_APP_ID
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts Weston with the given backend; sets socket and helper_pid. --debug lets
# weston-screenshooter read the screen; under X11 the output is smaller than the
# X screen, so that the pointer can leave it and come back in.
start_weston() {  # headless or x11
    socket=korvel-$1
    timeout 60 weston --backend="$1-backend.so" --use-pixman --debug --idle-time=0 \
        --socket="$socket" --width=640 --height=480 >"$work/weston-$1.log" 2>&1 &
    helper_pid=$!
    wait_for 100 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "Weston ($1) did not start: $(cat "$work/weston-$1.log")"
}

# Starts the game on Weston and waits until its window is mapped: Qt logs the
# toplevel's configure then, and the protocol log shows what the window told
# the compositor.
start_game() {
    game_log=$work/game-$socket.log
    env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_LOGGING_RULES="qt.qpa.wayland=true" \
        WAYLAND_DEBUG=1 timeout 60 "$game" >"$game_log" 2>&1 &
    game_pid=$!
    wait_for 100 mapped && kill -0 "$game_pid" 2>/dev/null ||
        fail "the game's window was not mapped; its output: $(tail -n 20 "$game_log")"
    grep -q "Using the 'xdg-shell' shell integration" "$game_log" ||
        fail "not on Qt's Wayland platform"
    local request
    for request in 'set_title("Korvel Game")' "set_app_id(\"$KORVEL_APP_ID\")"; do
        grep -qF "xdg_toplevel@" "$game_log" && grep -qF ".$request" "$game_log" ||
            fail "the window did not send $request"
    done
    # A window of fixed size: its last minimum and maximum size agree.
    local min_size max_size
    min_size=$(grep -o 'set_min_size([0-9, ]*)' "$game_log" | tail -n 1 | tr -dc '0-9,')
    max_size=$(grep -o 'set_max_size([0-9, ]*)' "$game_log" | tail -n 1 | tr -dc '0-9,')
    [ -n "$min_size" ] && [ "$min_size" = "$max_size" ] ||
        fail "minimum size $min_size, maximum size $max_size: the window can be resized"
}
mapped() {
    kill -0 "$game_pid" 2>/dev/null || return 0  # it ended: stop waiting
    grep -q 'Applied pending xdg_toplevel configure event' "$game_log"
}

# The screen, and the pixels of an area of it as lines "x y RRGGBB".
shoot() {
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && WAYLAND_DISPLAY="$socket" weston-screenshooter) >/dev/null 2>&1 &&
        mv "$work"/wayland-screenshot-*.png "$work/shot.png"
}
# The 3 x 3 board on the screen: sets left and top. Weston fades a new window in, so
# the test looks again until the board shows in its true colours.
board_shown() {
    shoot && load_screen_area 0 0 640 480 && find_board
}

start_weston headless
start_game
left=
wait_for 300 board_shown || fail "no empty 3 x 3 board on the headless screen"
echo "headless: board at $left,$top"
stop_process "$game_pid"
game_pid=
stop_process "$helper_pid"
helper_pid=

start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
start_weston x11
start_game
left=
wait_for 300 board_shown || fail "no empty 3 x 3 board on the screen"
echo "x11 backend: board at $left,$top"

# The player's click in the middle cell; the pointer first leaves Weston's
# output so that Weston sees it come in, and the click waits until the game
# has heard of the pointer on its window.
pointer_entries() { grep -c 'wl_pointer@[0-9]*\.enter(' "$game_log" || true; }
entries=$(pointer_entries)
xdotool mousemove 1000 700
xdotool mousemove $((left + 45)) $((top + 45))
pointer_in() { (($(pointer_entries) > entries)); }
wait_for 300 pointer_in || fail "the game never saw the pointer come in"
xdotool click 1
# Weston's screenshots show the pointer: it moves off the window.
xdotool mousemove 630 470
# The cross in the clicked cell, and the computer's ring: blue 5 pixels inside
# a cell's left side on its middle row, white in its centre, in exactly one of
# the eight other cells.
reply_shown() {
    shoot && load_screen_area "$left" "$top" 91 91 || return 1
    [ "$(find_on_screen "print pixel($left + 38, $top + 38), pixel($left + 52, $top + 52), \
        pixel($left + 38, $top + 52), pixel($left + 52, $top + 38)")" = \
        "FF0000 FF0000 FF0000 FF0000" ] || return 1
    rings=$(find_on_screen "
        for (col = 0; col < 3; ++col) for (row = 0; row < 3; ++row) {
            if (col == 1 && row == 1) continue
            x = $left + 30 * col; y = $top + 30 * row
            if (pixel(x + 5, y + 15) == \"0000FF\" && pixel(x + 25, y + 15) == \"0000FF\" &&
                pixel(x + 15, y + 15) == \"FFFFFF\") ++rings
        }
        print rings + 0")
    [ "$rings" = 1 ]
}
wait_for 300 reply_shown || fail "no red cross in the clicked cell and one ring beside it (${rings:-no} rings)"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"

# The close button of the frame, right of the menus above the board: the
# cross of its two strokes is the first dark pixel above the board there.
load_screen_area $((left + 145)) $((top - 80)) 1 80
read -r close_x close_y < <(find_on_screen "
    x = $left + 145
    for (y = $top - 1; y > $top - 80; --y) {
        c = pixel(x, y)
        if (c != \"\" && c < \"505050\") { print x, y; exit }
    }") || true
[ -n "${close_x:-}" ] || fail "no close button above the board"
xdotool mousemove "$close_x" "$close_y" click 1
game_ends_with_zero "a click on its close button" "$game_log"
# Qt's own Wayland teardown now and then hangs for good: the game ends before
# it, so that its protocol log never shows the teardown's first request.
! grep -q 'xdg_wm_base@[0-9]*\.destroy()' "$game_log" ||
    fail "the game went through Qt's Wayland teardown, which can hang"
echo "ok: on Wayland the window shows title and id, cross and ring, and closes with status 0"
