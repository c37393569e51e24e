#!/usr/bin/env bash
# Starts the real game on a virtual X server, clicks a cell as a user would and
# reads the screen back: the grid, the player's red cross in the clicked cell and
# the computer's blue ring in another cell. Then the keys: F2 and Ctrl+N start a
# new game, F1 shows the rules (and Enter held to close them keeps the game),
# Ctrl+Q closes the game.
#
# usage: SmokeTest.sh path/to/korvel-game [screenshot.png to keep]
# Exit 0 on success, 77 (skipped) when the X tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game [screenshot.png]}
keep_shot=${2:-}

# Debian's ImageMagick by full path: another import may come first on PATH.
import=/usr/bin/import
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool xwininfo "$import" /usr/bin/convert
begin_smoke_test

start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
show_game_window

# No window manager: the window sits exactly where it opens.
geometry=$(xwininfo -id "$window")
left=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
[ "$left,$top" = "314,236" ] || fail "the window opened at $left,$top, not at 314,236"

shoot() { "$import" -window root "$work/shot.png"; }
load() { load_pixels "$work/shot.png" "$@"; }  # x y width height
is() { pixel_is "$@"; }
black=000000 white=FFFFFF red=FF0000 blue=0000FF

# Where the board is: the 3 x 3 board's left border, 91 black pixels high, in
# the column 68 pixels right of the client area's left edge; the client area
# starts below the menu bar, whose height is the style's. The test looks
# again until the window has painted it.
board_left=$((left + 68))
board_top=
board_found() {
    shoot && load "$board_left" "$top" 1 200 || return 1
    local y run=0
    for ((y = top; y < top + 200; ++y)); do
        if is "$board_left" "$y" "$black"; then
            run=$((run + 1))
            if ((run == 91)); then
                board_top=$((y - 90))
                return 0
            fi
        else
            run=0
        fi
    done
    return 1
}
wait_for 300 board_found || true
[ -n "$board_top" ] || fail "no board border at x = $board_left"
menu_height=$((board_top - 5 - top))
((menu_height >= 10 && menu_height <= 40)) ||
    fail "the board's top lies $((board_top - top)) pixels below the window's top"
echo "window at $left,$top; menu bar $menu_height pixels high; board at $board_left,$board_top"

# What the board shows, row by row: P a cross, C a ring, F empty, from the
# last screenshot; board_shown takes a new one.
board_in_shot() {
    local row col x y shown=
    for row in 0 1 2; do
        for col in 0 1 2; do
            x=$((board_left + 30 * col))
            y=$((board_top + 30 * row))
            if is $((x + 15)) $((y + 15)) "$red"; then
                shown+=P
            elif is $((x + 5)) $((y + 15)) "$blue"; then
                shown+=C
            elif is $((x + 15)) $((y + 15)) "$white"; then
                shown+=F
            else
                shown+=?
            fi
        done
    done
    echo "$shown"
}
board_shown() {
    shoot && load "$board_left" "$board_top" 91 91 && board_in_shot
}
# The cross in the middle cell and the computer's one ring are on the screen.
reply_shown() {
    local shown
    shown=$(board_shown) || return 1
    [[ $shown =~ ^[^P]{4}P[^P]{4}$ ]] && [ "$(tr -cd C <<<"$shown")" = C ]
}
play_middle() {  # what came before
    xdotool mousemove $((board_left + 45)) $((board_top + 45)) click 1
    wait_for 300 reply_shown || fail "no cross and ring after the click ($1): $(board_shown)"
    # The last screenshot, read by the caller.
    shoot && load "$board_left" "$board_top" 91 91
}

# The player's click in the middle cell; then the computer answers at once.
play_middle "the first click"

# The grid: four black lines each way, full length.
for k in 0 1 2 3; do
    for along in 0 15 45 75 90; do
        is $((board_left + 30 * k)) $((board_top + along)) "$black" ||
            fail "vertical grid line $k is not black at $along"
        is $((board_left + along)) $((board_top + 30 * k)) "$black" ||
            fail "horizontal grid line $k is not black at $along"
    done
done
# The cross: both strokes in the clicked cell (30..60 on each axis).
for point in "38 38" "52 52" "38 52" "52 38"; do
    read -r dx dy <<<"$point"
    is $((board_left + dx)) $((board_top + dy)) "$red" || fail "the cross misses $dx,$dy"
done
# The ring: blue on the cell's middle row 5 pixels inside its side lines, white
# in its centre, in exactly one other cell; the rest stay empty and white.
rings=0
for col in 0 1 2; do
    for row in 0 1 2; do
        ((col == 1 && row == 1)) && continue
        x=$((board_left + 30 * col))
        y=$((board_top + 30 * row))
        if is $((x + 5)) $((y + 15)) "$blue" && is $((x + 25)) $((y + 15)) "$blue" &&
            is $((x + 15)) $((y + 5)) "$blue" && is $((x + 15)) $((y + 15)) "$white"; then
            rings=$((rings + 1))
        else
            is $((x + 5)) $((y + 15)) "$white" && is $((x + 15)) $((y + 15)) "$white" ||
                fail "cell $col,$row is neither empty nor a ring"
        fi
    done
done
((rings == 1)) || fail "$rings rings on the board, expected the computer's one"

[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
kill -0 "$game_pid" 2>/dev/null || fail "the game has ended by itself"
echo "ok: grid, cross and ring on screen"

# The keys.
board_is() { [ "$(board_shown)" = "$1" ]; }
empty=FFFFFFFFF
for keys in F2 ctrl+n; do
    xdotool key --window "$window" "$keys"
    wait_for 300 board_is "$empty" || fail "$keys did not start a new game: $(board_shown)"
    play_middle "$keys"
done
echo "ok: F2 and Ctrl+N start a new game"

# F1 shows the rules; Enter held down past the key's repeat delay closes the
# box, and its repeats must not reach the reset button behind it. Once F1 has
# shown the rules again, the game has handled every repeat before it.
before=$(board_shown)
xdotool key --window "$window" F1
wait_for 300 box_shown korvel-game || fail "F1 showed no box"
xdotool keydown Return
sleep 1.5  # the key held down: the X server repeats it after 0.66 s
xdotool keyup Return
wait_for 300 box_gone || fail "Enter did not close the rules box"
xdotool windowfocus --sync "$window"
xdotool key F1
wait_for 300 box_shown korvel-game || fail "F1 showed no box the second time"
[ "$(board_shown)" = "$before" ] || fail "holding Enter on the rules box changed the board: $before became $(board_shown)"
xdotool windowfocus --sync "$box"
xdotool key Escape
wait_for 300 box_gone || fail "Escape did not close the rules box"
echo "ok: F1 shows the rules, and a held Enter that closes them keeps the game"

# Ctrl+Q closes the window, and the game ends with status 0. There is no window
# manager here to give the keyboard focus back to the window when a box closes.
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
game_ends_with_zero "Ctrl+Q"
echo "ok: Ctrl+Q closes the game"
