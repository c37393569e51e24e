#!/usr/bin/env bash
# A whole game by keys alone, in the real window, as a player without a mouse
# plays it: Tab onto the board, where the cursor's frame shows; the arrow keys
# and Space put crosses until a result box opens; Enter closes it and Enter
# again, on the Reset button that has the focus back, starts a new game.
#  x11:     on a virtual X server, keys from xdotool.
#  wayland: natively on Wayland, in a Weston that runs on a virtual X server
#           (its X11 backend passes xdotool's keys on to the game).
#
# usage: KeyboardSmokeTest.sh x11|wayland path/to/korvel-game [screenshot.png]
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

mode=${1:?usage: $0 x11|wayland path/to/korvel-game [screenshot.png]}
game=${2:?usage: $0 x11|wayland path/to/korvel-game [screenshot.png]}
keep_shot=${3:-}
convert=/usr/bin/convert  # Debian's ImageMagick: another convert may come first on PATH
import=/usr/bin/import
identify=/usr/bin/identify
source "$(dirname "$0")/SmokeSupport.sh"
case $mode in
    x11) require_tools Xvfb xdotool "$import" "$convert" "$identify" ;;
    wayland) require_tools Xvfb xdotool weston weston-screenshooter "$convert" "$identify" ;;
    *) echo "usage: $0 x11|wayland path/to/korvel-game" >&2 && exit 1 ;;
esac
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"

# The screen into $work/shot.png.
shoot() {
    if [ "$mode" = x11 ]; then
        "$import" -window root "$work/shot.png"
    else
        rm -f "$work"/wayland-screenshot-*.png
        (cd "$work" && WAYLAND_DISPLAY="$socket" weston-screenshooter) >/dev/null 2>&1 &&
            mv "$work"/wayland-screenshot-*.png "$work/shot.png"
    fi
}
# The 3 x 3 board on the screen: sets left and top.
board_shown() {
    shoot || return 1
    local size
    size=$("$identify" -format '%w %h' "$work/shot.png") || return 1
    load_screen_area 0 0 $size && find_board
}
# The board row by row: P a cross, C a ring, . an empty cell; then the cell the
# cursor's green frame is on, as "col,row", or "-".
board_state() {
    shoot && load_screen_area "$left" "$top" 91 91 || return 1
    find_on_screen "
        cursor = \"-\"
        for (row = 0; row < 3; ++row) for (col = 0; col < 3; ++col) {
            x = $left + 30 * col; y = $top + 30 * row
            if (pixel(x + 15, y + 15) == \"FF0000\") s = s \"P\"
            else if (pixel(x + 5, y + 15) == \"0000FF\") s = s \"C\"
            else if (pixel(x + 15, y + 15) == \"FFFFFF\" && pixel(x + 5, y + 15) == \"FFFFFF\") s = s \".\"
            else s = s \"?\"
            if (pixel(x + 1, y + 15) == \"008000\" && pixel(x + 29, y + 15) == \"008000\" &&
                pixel(x + 15, y + 1) == \"008000\" && pixel(x + 15, y + 29) == \"008000\")
                cursor = col \",\" row
        }
        print s, cursor"
}
board_is() { [ "$(board_state)" = "$1" ]; }

# Result boxes: under X11 a second window; on Wayland a second toplevel in the
# protocol log, titled with the program's name as message boxes are.
boxes_opened() {
    if [ "$mode" = x11 ]; then
        local id count=0
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            [ "$id" != "$window" ] && count=$((count + 1))
        done
        echo "$count"
    else
        grep -c 'set_title("korvel-game")' "$game_log" || true
    fi
}
box_open() { (($(boxes_opened) > boxes_before)); }
box_closed() { ! box_open; }

if [ "$mode" = x11 ]; then
    show_game_window
    xdotool windowfocus --sync "$window"
    keys() { xdotool key --clearmodifiers "$@"; }
else
    socket=korvel-keys
    timeout 90 weston --backend=x11-backend.so --use-pixman --debug --idle-time=0 \
        --socket="$socket" --width=640 --height=480 >"$work/weston.log" 2>&1 &
    helper_pid=$!
    wait_for 100 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "Weston did not start: $(cat "$work/weston.log")"
    # Weston's own window on the X server gets the keys; Weston hands them to
    # the game's window, which it activates when it maps it. The window has the
    # X focus before the game starts: Weston takes a change of focus later for
    # the keyboard leaving, and under load may not see it come back.
    weston_window=
    weston_shown() { weston_window=$(xdotool search --class weston | head -n 1); }
    wait_for 100 weston_shown || fail "Weston's window did not appear"
    weston_focused() {
        xdotool windowfocus --sync "$weston_window" && [ "$(xdotool getwindowfocus)" = "$weston_window" ]
    }
    wait_for 100 weston_focused || fail "Weston's window did not get the X focus"
    game_log=$work/game.log
    env -u DISPLAY WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 timeout 90 "$game" \
        >"$game_log" 2>&1 &
    game_pid=$!
    keys() {
        wait_for_frame_shown "$game_log" "$@"
        xdotool key --clearmodifiers "$@"
    }
fi
wait_for 100 board_shown || fail "no 3 x 3 board on the screen"
echo "$mode: board at $left,$top"
if [ "$mode" = wayland ]; then
    # Keys reach the game once Weston has given its window the keyboard.
    wait_for 100 grep -q 'wl_keyboard@[0-9]*\.enter(' "$game_log" ||
        fail "Weston never gave the game's window the keyboard"
fi
board_is "......... -" || fail "the game did not open on an empty board: $(board_state)"
boxes_before=$(boxes_opened)
[ "$mode" = wayland ] && entered_before=$(grep -c 'wl_keyboard@[0-9]*\.enter(' "$game_log")

# Onto the board: the frame shows on the top-left cell.
keys Tab
# For a failure's message on Wayland: how many key events reached the game.
keys_heard() {
    [ "$mode" = wayland ] && echo "; key events the game had: $(grep -c 'wl_keyboard@[0-9]*\.key(' "$game_log")"
    true
}
wait_for 100 board_is "......... 0,0" ||
    fail "Tab showed no cursor on the top-left cell: $(board_state)$(keys_heard)"
keys Right Down
wait_for 100 board_is "......... 1,1" || fail "the arrows did not move the cursor: $(board_state)"

# Every cell in reading order, played when it is empty, until a box opens.
moves=0
for ((cell = 0; cell < 9 && moves < 9; ++cell)); do
    col=$((cell % 3)) row=$((cell / 3))
    keys ctrl+Home
    for ((i = 0; i < col; ++i)); do keys Right; done
    for ((i = 0; i < row; ++i)); do keys Down; done
    wait_for 100 eval '[[ "$(board_state)" == *" $col,$row" ]]' ||
        fail "the cursor did not reach $col,$row: $(board_state)"
    state=$(board_state)
    [ "${state:cell:1}" = . ] || continue
    keys space
    moves=$((moves + 1))
    # The cross, and the computer's reply (as many rings as crosses), or the box.
    turn_done() {
        box_open && return 0
        local shown
        shown=$(board_state | cut -d' ' -f1)
        [ "${shown:cell:1}" = P ] || return 1
        local crosses=${shown//[^P]/} rings=${shown//[^C]/}
        ((${#crosses} == ${#rings}))
    }
    wait_for 100 turn_done || fail "Space on $col,$row played no turn: $(board_state)"
    box_open && break
done
box_open || fail "no result box after a whole game by keys: $(board_state)"
echo "ok: a whole game by keys, $moves crosses, ended in a result box"
[ -n "$keep_shot" ] && shoot && cp "$work/shot.png" "$keep_shot"

# Enter closes the box; the button has the focus again, so Enter starts the
# next game, and no cursor shows until the keyboard goes back onto the board.
if [ "$mode" = x11 ]; then
    box=$(xdotool search --onlyvisible --name '.' | grep -vx "$window" | head -n 1)
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for 100 box_closed || fail "Enter did not close the result box"
    xdotool windowfocus --sync "$window"
else
    # Weston gives the box the keyboard once it is on the screen, and the game's
    # window again once it has gone: each time the game hears the keyboard enter.
    keyboard_entered() { grep -c 'wl_keyboard@[0-9]*\.enter(' "$game_log" || true; }
    entered_since() { (($(keyboard_entered) > $1)); }
    wait_for 100 entered_since "$entered_before" || fail "the result box never got the keyboard"
    entered_before=$(keyboard_entered)
    keys Return
    wait_for 100 entered_since "$entered_before" || fail "Enter did not close the result box"
fi
keys Return
wait_for 100 board_is "......... -" || fail "Enter did not start a new game: $(board_state)"
keys Tab
wait_for 100 board_is "......... 0,0" || fail "the new game's cursor is not on the top-left cell: $(board_state)"
echo "ok: Enter closes the box and starts the next game; the cursor starts at the top left"

keys Escape ctrl+q
game_ends_with_zero "Ctrl+Q"
echo "ok: Ctrl+Q closes the game"
