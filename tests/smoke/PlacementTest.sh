#!/usr/bin/env bash
# Where the real program puts its windows, by their frames, on virtual X
# servers with a window manager (openbox) that frames them after they opened:
#  - the main window opens at 314, 236 and keeps that corner as it grows, where
#    it fits the screen, and moves just enough to fit where it does not (a
#    640 x 480 screen, a scale of 3), back once it fits again;
#  - the rules box, a message box, keeps clear of the window, by its frame,
#    every time it opens;
#  - the About box is centred on the screen by its frame.
#
# usage: PlacementTest.sh path/to/korvel-game
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game}
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool xwininfo xprop openbox
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A virtual X server of the given size with openbox on it, and the game on it,
# its window framed and shown.
start_screen() {  # width x height
    stop_process "$game_pid"
    stop_process "$helper_pid"
    game_pid= helper_pid=
    stop_virtual_x
    start_virtual_x "$work/xvfb.log" "$1" || fail "no virtual X server could be started"
    IFS=x read -r screen_width screen_height <<<"$1"
    openbox >"$work/openbox.log" 2>&1 &
    helper_pid=$!
    wait_for 100 has_property -root _NET_SUPPORTING_WM_CHECK ||
        fail "openbox did not start: $(cat "$work/openbox.log")"
    show_game_window
    wait_for 100 has_property -id "$window" _NET_FRAME_EXTENTS ||
        fail "openbox did not frame the window"
}

has_property() {  # -root or -id window, property
    xprop "$@" | grep -q -e '=' -e 'window id #'
}

# The main window's frame is at left, top (with the window's size as it is).
frame_at() {  # left top
    read -r frame_left frame_top frame_width frame_height < <(frame_geometry "$window")
    [ "$frame_left,$frame_top" = "$1,$2" ]
}
taller_than() {  # height
    read -r frame_left frame_top frame_width frame_height < <(frame_geometry "$window")
    ((frame_height > $1))
}
expect_frame_at() {  # what, left, top
    wait_for 100 frame_at "$2" "$3" ||
        fail "$1: the window's frame is at $frame_left,$frame_top (${frame_width}x$frame_height), not at $2,$3"
}

# Chooses a board size from the Size menu with the keyboard: the menu opens
# with no item chosen, Down then chooses the first, Up the last. The keys go to the
# menu itself, which may not hold the keyboard yet, as presses alone: Return
# closes the menu before a release could reach it.
choose_size() {  # 3 or 13
    xdotool windowfocus --sync "$window"
    xdotool key alt+s
    wait_for 100 menu_shown || fail "Alt+S opened no menu"
    if [ "$1" = 13 ]; then
        xdotool keydown --window "$menu" Up
    else
        xdotool keydown --window "$menu" Down
    fi
    xdotool keydown --window "$menu" Return
}
# Opens the About box from the Help menu: its last item but one.
open_about() {
    xdotool windowfocus --sync "$window"
    xdotool key alt+h
    wait_for 100 menu_shown || fail "Alt+H opened no menu"
    xdotool keydown --window "$menu" Up
    xdotool keydown --window "$menu" Up
    xdotool keydown --window "$menu" Return
}

# The box whose title is given opens; sets box and its frame.
expect_box() {  # title, what opened it
    wait_for 100 box_shown "$1" || fail "$2 showed no box titled '$1'"
    wait_for 100 has_property -id "$box" _NET_FRAME_EXTENTS || fail "openbox did not frame the box '$1'"
}
close_box() {
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for 100 box_gone || fail "Return did not close the box"
}
box_title=korvel-game

# The rules box's frame lies on the screen, and clear of the window's frame
# unless told that the screen has no room for that.
rules_placed() {  # "clear" or "on the screen"
    local left top width height
    read -r left top width height < <(frame_geometry "$box")
    read -r frame_left frame_top frame_width frame_height < <(frame_geometry "$window")
    box_frame="$left,$top ${width}x$height"
    # Every place the box was seen at, for the failure's message.
    [ "${box_frames##* }" = "$left,$top/${width}x$height" ] || box_frames+=" $left,$top/${width}x$height"
    ((left >= 0 && top >= 0 && left + width <= screen_width && top + height <= screen_height)) &&
        { [ "$1" != clear ] || ((left >= frame_left + frame_width || left + width <= frame_left ||
            top >= frame_top + frame_height || top + height <= frame_top)); }
}
expect_rules() {  # what, "clear" or "on the screen"
    expect_box "$box_title" "$1"
    box_frames=
    wait_for 100 rules_placed "$2" || fail "$1: the rules box's frame $box_frame is not $2" \
        "(the window's frame: $frame_left,$frame_top ${frame_width}x$frame_height;" \
        "the box was seen at:$box_frames)"
    close_box
}

# Openbox frames every window: the frames are placed.
start_screen 1024x768
expect_frame_at "openbox, 3 x 3" 314 236
choose_size 13
wait_for 100 taller_than 300 || fail "Size 13 did not grow the window"
expect_frame_at "openbox, 13 x 13" 314 236
for time in first second; do
    xdotool windowfocus --sync "$window"
    xdotool key F1
    expect_rules "F1, the $time time" clear
done
echo "ok: under openbox the window keeps its corner and the rules box keeps clear of its frame"

for time in first second; do
    open_about
    expect_box "Version Information" "Help > Version number"
    about_centred() {
        local left top width height
        read -r left top width height < <(frame_geometry "$box")
        about_frame="$left,$top ${width}x$height"
        # Centred to the pixel: the doubled offsets differ by at most one.
        local dx=$((2 * left + width - screen_width)) dy=$((2 * top + height - screen_height))
        ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
    }
    wait_for 100 about_centred ||
        fail "the About box's frame $about_frame is not centred on the screen, the $time time"
    close_box
done
echo "ok: the About box is centred on the screen by its frame"

# A small screen: the 13 x 13 window moves up just enough to fit, and goes back
# to its corner once it fits again.
start_screen 640x480
expect_frame_at "640 x 480, 3 x 3" 314 236
choose_size 13
wait_for 100 taller_than 300 || fail "Size 13 did not grow the window"
expect_frame_at "640 x 480, 13 x 13" 314 $((480 - frame_height))
xdotool windowfocus --sync "$window"
xdotool key F1
# No room beside the window: the box is on the screen all the same.
expect_rules "F1 on the small screen" "on the screen"
choose_size 3
expect_frame_at "640 x 480, back to 3 x 3" 314 236
echo "ok: on a small screen the window moves just enough to fit, and back"

# A screen just high enough for the bare 3 x 3 window at its corner, not for
# its frame: once the window manager has framed it, it moves up just enough.
start_screen 640x400
taller_than 150 || fail "the framed window is only $frame_height pixels high"
expect_frame_at "640 x 400, 3 x 3" 314 $((400 - frame_height))
echo "ok: the frame added after the window opened moves it just enough to fit"

# A scale of 3 on 1024 x 768: 341 x 256 logical pixels. The 3 x 3 window fits
# once moved in, the 13 x 13 one is taller than the screen and keeps its top
# on it; either way its frame's right edge lies on the screen's, give or take
# less than a logical pixel: Qt rounds the frame to logical pixels.
on_the_edge() {  # "fits" or "top"
    read -r frame_left frame_top frame_width frame_height < <(frame_geometry "$window")
    local right=$((frame_left + frame_width)) bottom=$((frame_top + frame_height))
    ((right >= screen_width - 3 && right <= screen_width + 3 && frame_top >= 0)) || return 1
    if [ "$1" = fits ]; then
        ((bottom <= screen_height + 3))
    else
        ((frame_top <= 3))
    fi
}
start_screen 1024x768
stop_process "$game_pid"
export QT_SCALE_FACTOR=3
show_game_window
wait_for 100 on_the_edge fits ||
    fail "scale 3, 3 x 3: the frame $frame_left,$frame_top ${frame_width}x$frame_height is not moved into the screen"
choose_size 13
wait_for 100 on_the_edge top ||
    fail "scale 3, 13 x 13: the frame $frame_left,$frame_top ${frame_width}x$frame_height does not keep its top on the screen"
echo "ok: at scale 3 the window moves into the screen"
