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

# Debian's ImageMagick by full path: another convert may come first on PATH.
import=/usr/bin/import
convert=/usr/bin/convert
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool xwininfo "$import" "$convert"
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

# Loads the pixels of a screen area of the last screenshot as pixel[x,y]=RRGGBB.
declare -A pixel
load() {  # x y width height
    pixel=()
    local line
    while IFS= read -r line; do
        if [[ $line =~ ^([0-9]+),([0-9]+):.*\#([0-9A-Fa-f]{6}) ]]; then
            pixel[$((BASH_REMATCH[1] + $1)),$((BASH_REMATCH[2] + $2))]=${BASH_REMATCH[3]^^}
        fi
    done < <("$convert" "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:-)
}
shoot() { "$import" -window root "$work/shot.png"; }
is() {  # x y colour
    [ "${pixel[$1,$2]:-none}" = "$3" ]
}
black=000000 white=FFFFFF red=FF0000 blue=0000FF

# Where the board is: the 3 x 3 board's left border, 91 black pixels high, in
# the column 68 pixels right of the client area's left edge; the client area
# starts below the menu bar, whose height is the style's.
sleep 0.5
shoot
board_left=$((left + 68))
load "$board_left" "$top" 1 200
board_top=
run=0
for ((y = top; y < top + 200; ++y)); do
    if is "$board_left" "$y" "$black"; then
        run=$((run + 1))
        if ((run == 91)); then
            board_top=$((y - 90))
            break
        fi
    else
        run=0
    fi
done
[ -n "$board_top" ] || fail "no board border at x = $board_left"
menu_height=$((board_top - 5 - top))
((menu_height >= 10 && menu_height <= 40)) ||
    fail "the board's top lies $((board_top - top)) pixels below the window's top"
echo "window at $left,$top; menu bar $menu_height pixels high; board at $board_left,$board_top"

# The player's click in the middle cell; then the computer answers at once.
xdotool mousemove $((board_left + 45)) $((board_top + 45)) click 1
cross_shown() {
    shoot
    load "$board_left" "$board_top" 91 91
    is $((board_left + 45)) $((board_top + 45)) "$red"
}
wait_for 50 cross_shown || fail "no red cross in the clicked cell"
sleep 0.3
shoot
load "$board_left" "$board_top" 91 91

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

# The keys. What the board shows, row by row: P a cross, C a ring, F empty.
shown_board() {
    shoot
    load "$board_left" "$board_top" 91 91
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
board_is() { [ "$(shown_board)" = "$1" ]; }
# A cross in the middle cell, and the computer's reply.
play_middle() {
    xdotool mousemove $((board_left + 45)) $((board_top + 45)) click 1
    wait_for 50 cross_shown || fail "no red cross in the clicked cell after $1"
    sleep 0.3
}
empty=FFFFFFFFF
for keys in F2 ctrl+n; do
    xdotool key --window "$window" "$keys"
    wait_for 30 board_is "$empty" || fail "$keys did not start a new game: $(shown_board)"
    play_middle "$keys"
done
echo "ok: F2 and Ctrl+N start a new game"

# F1 shows the rules; Enter held down past the key's repeat delay closes the
# box, and its repeats must not reach the reset button behind it.
before=$(shown_board)
box_shown() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" != "$window" ] && return 0
    done
    return 1
}
box_gone() { ! box_shown; }
xdotool key --window "$window" F1
wait_for 30 box_shown || fail "F1 showed no box"
xdotool keydown Return
sleep 1.5
xdotool keyup Return
wait_for 30 box_gone || fail "Enter did not close the rules box"
sleep 0.3
[ "$(shown_board)" = "$before" ] || fail "holding Enter on the rules box changed the board: $before became $(shown_board)"
echo "ok: F1 shows the rules, and a held Enter that closes them keeps the game"

# Ctrl+Q closes the window, and the game ends with status 0. There is no window
# manager here to give the keyboard focus back to the window when a box closes.
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 50 ended || fail "Ctrl+Q did not close the game"
status=0
wait "$game_pid" || status=$?
game_pid=
((status == 0)) || fail "the game ended with status $status after Ctrl+Q"
echo "ok: Ctrl+Q closes the game"
