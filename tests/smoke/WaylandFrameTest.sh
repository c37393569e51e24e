#!/usr/bin/env bash
# The frame the game draws itself on Weston, a compositor that draws no frames
# (it offers no xdg-decoration), and that Qt would otherwise draw with its own
# maximise box and cut captions.
#  1. Weston's headless backend at scales 1 and 2: FrameGallery shows each kind
#     of window (main window, About box, result box, rules box, and two of them
#     in a dark palette) as the game frames it, reports the caption its title
#     bar shows and its buttons, and saves a picture of the window as it paints
#     it. The caption must be whole, the buttons the designed ones, and the
#     screen must show exactly that picture: no frame of Qt's around it.
#  2. Weston's X11 backend on a virtual X server, which has input, with the
#     real game: a drag on the title bar moves the window; F1's rules box and
#     the About box close with Enter and with Escape; the minimise button
#     minimises the window; the close button and Ctrl+Q end the game with
#     status 0.
#
# usage: WaylandFrameTest.sh path/to/korvel-game path/to/FrameGallery [folder for screenshots]
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game path/to/FrameGallery [folder]}
gallery=${2:?usage: $0 path/to/korvel-game path/to/FrameGallery [folder]}
keep=${3:-}
convert=/usr/bin/convert  # Debian's ImageMagick: another convert may come first on PATH
compare=/usr/bin/compare
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool weston weston-screenshooter "$convert" "$compare"
begin_smoke_test
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ -n "$keep" ] && mkdir -p "$keep"

# Starts Weston with the given backend and scale; sets socket and helper_pid.
# --debug lets weston-screenshooter read the screen.
start_weston() {  # headless|x11 scale width height
    socket=korvel-$1-$2
    timeout 120 weston --backend="$1-backend.so" --use-pixman --debug --idle-time=0 \
        --socket="$socket" --scale="$2" --width="$3" --height="$4" >"$work/weston-$socket.log" 2>&1 &
    helper_pid=$!
    wait_for 100 test -S "$XDG_RUNTIME_DIR/$socket" ||
        fail "Weston ($1, scale $2) did not start: $(cat "$work/weston-$socket.log")"
}
stop_weston() {
    stop_process "$helper_pid"
    helper_pid=
}

shoot() {  # to file
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && WAYLAND_DISPLAY="$socket" weston-screenshooter) >/dev/null 2>&1 &&
        mv "$work"/wayland-screenshot-*.png "$1"
}
# The top left corner of the cyan ground of the first icon in a picture, as
# "x y": the window's icon at the left of its title bar.
icon_at() {
    local box
    box=$("$convert" "$1" -alpha off -fill black +opaque '#00FFFF' -format '%@' info: 2>/dev/null)
    # An image without cyan trims to nothing.
    [[ $box =~ ^[1-9][0-9]*x[1-9][0-9]*\+([0-9]+)\+([0-9]+)$ ]] || return 1
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# Part 1: each kind of window, at each scale, with the picture it paints on
# the screen exactly.
shown_as_painted() {  # picture of the window, screenshot to take
    shoot "$2" || return 1
    local gx gy sx sy size
    read -r gx gy < <(icon_at "$1") || return 1
    read -r sx sy < <(icon_at "$2") || return 1
    size=$("$convert" "$1" -format '%wx%h' info:)
    "$convert" "$2" -crop "$size+$((sx - gx))+$((sy - gy))" +repage -alpha off "$work/crop.png"
    "$convert" "$1" -alpha off "$work/painted.png"
    [ "$("$compare" -metric AE "$work/crop.png" "$work/painted.png" null: 2>&1)" = 0 ]
}
# Each window has logs of its own: a log of the window before, which the shell
# may not yet have emptied for this one, would pass for it.
gallery_shown() { grep -q '^shown ' "$gallery_log" || ! kill -0 "$game_pid"; }

check_kind() {  # scale kind expected-buttons [dark]
    local scale=$1 kind=$2 buttons=$3 palette=${4:-}
    local name="x$scale-$kind${palette:+-$palette}"
    gallery_log=$work/gallery-$name.log
    local debug_log=$work/gallery-debug-$name.log
    env -u DISPLAY WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 timeout 60 \
        "$gallery" "$kind" "$work/painted-$name.png" $palette >"$gallery_log" 2>"$debug_log" &
    game_pid=$!
    wait_for 150 gallery_shown && kill -0 "$game_pid" ||
        fail "$name: not shown: $(grep -v '^\[' "$debug_log" | tail -n 5)"
    local report
    report=$(grep '^shown ' "$gallery_log")
    [[ $report =~ drawn=1\ caption=\"([^\"]*)\"\ title=\"([^\"]*)\"\ buttons=([^ ]*)\ size=([0-9]+),([0-9]+) ]] ||
        fail "$name: the game did not draw the frame itself: $report"
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] ||
        fail "$name: the title bar shows '${BASH_REMATCH[1]}' of '${BASH_REMATCH[2]}'"
    [ "${BASH_REMATCH[3]}" = "$buttons" ] ||
        fail "$name: buttons ${BASH_REMATCH[3]}, designed $buttons"
    local size="${BASH_REMATCH[4]}, ${BASH_REMATCH[5]}"
    # The window's surface is the window, frame included: Qt added none.
    grep -qF "set_max_size($size)" "$debug_log" ||
        fail "$name: the surface is not the window's size $size"
    ! grep -q 'zxdg_toplevel_decoration' "$debug_log" ||
        fail "$name: asked Weston for a frame"
    wait_for 100 shown_as_painted "$work/painted-$name.png" "$work/shot-$name.png" ||
        fail "$name: the screen does not show the window as it painted itself"
    [ -n "$keep" ] && cp "$work/shot-$name.png" "$keep/$name.png"
    echo "$name: '${BASH_REMATCH[1]}' whole, buttons $buttons, shown as painted"
    stop_process "$game_pid"
    game_pid=
}

for scale in 1 2; do
    start_weston headless "$scale" 1024 768
    check_kind "$scale" main Minimise,Close
    check_kind "$scale" about Close
    check_kind "$scale" result Close
    check_kind "$scale" rules Close
    stop_weston
done
start_weston headless 1 1024 768
check_kind 1 main Minimise,Close dark
stop_weston
start_weston headless 2 1024 768
check_kind 2 about Close dark
stop_weston

# Part 2: the real game under Weston's X11 backend, with input. The output is
# smaller than the X screen, so that the pointer can leave it and come back in.
start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
start_weston x11 1 640 480

start_game() {
    game_log=$work/game-$1.log
    env -u DISPLAY WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 timeout 60 "$game" >"$game_log" 2>&1 &
    game_pid=$!
    wait_for 100 mapped || fail "the game's window was not mapped: $(tail -n 5 "$game_log")"
    # The pointer enters Weston's output and the window, which takes the keys.
    xdotool mousemove 1000 700
    wait_for 50 icon_on_screen || fail "no window icon on the screen"
    xdotool mousemove $((icon_x + 40)) $((icon_y + 8))
    wait_for_log 'wl_pointer@[0-9]*\.enter(' 1 || fail "the pointer did not come into the window"
}
mapped() {
    kill -0 "$game_pid" 2>/dev/null || return 0
    grep -q 'xdg_surface@[0-9]*\.ack_configure' "$game_log"
}
icon_on_screen() {
    shoot "$work/shot.png" && read -r icon_x icon_y < <(icon_at "$work/shot.png")
}
count() { grep -c "$1" "$game_log" || true; }
# Waits until the protocol log holds a line matching $1 at least $2 times.
log_holds() { [ "$(count "$1")" -ge "$2" ]; }
wait_for_log() { wait_for 100 log_holds "$1" "$2"; }
# The centre of the title bar's buttons on the screen, from the close cross:
# on the icon's middle row, the first dark pixel from the window's right edge
# is where the cross's strokes meet; the minimise bar lies 3 pixels below that
# row, its right end 4 pixels right of its centre.
find_buttons() {
    local width
    # The main window's surface comes first.
    width=$(grep -o 'set_max_size([0-9]*' "$game_log" | head -n 1 | tr -dc '0-9')
    local right=$((icon_x - 6 + width - 1)) middle=$((icon_y + 8))
    "$convert" "$work/shot.png" -crop "$((right - icon_x))x4+$icon_x+$middle" +repage -depth 8 \
        RGB:- | od -An -v -tx1 -w3 |
        awk -v x="$icon_x" -v y="$middle" -v width="$((right - icon_x))" \
            '{ print x + (NR - 1) % width, y + int((NR - 1) / width), toupper($1 $2 $3) }' \
            >"$work/pixels"
    read -r close_x minimise_x < <(awk -v right="$right" -v y="$middle" '
        { colour[$1 "," $2] = $3 }
        END {
            for (x = right - 3; x > right - 60; --x)
                if (colour[x "," y] < "808080") { cross = x; break }
            for (x = cross - 8; x > cross - 60; --x)
                if (colour[x "," (y + 3)] < "808080") { print cross, x - 3; exit }
        }' "$work/pixels") || true
    [ -n "${minimise_x:-}" ] || fail "no close and minimise buttons on the title bar"
    close_y=$middle
}

start_game moves
# A drag on the caption moves the window by as much as the pointer.
xdotool mousedown 1
# Weston moves the window once the game has asked it to, while the button is down.
wait_for_log 'xdg_toplevel@[0-9]*\.move(' 1 || fail "a press on the title bar asked for no move"
xdotool mousemove $((icon_x + 60)) $((icon_y + 18))
xdotool mousemove $((icon_x + 90)) $((icon_y + 38))
xdotool mouseup 1
from_x=$icon_x from_y=$icon_y
moved() { icon_on_screen && [ "$icon_x,$icon_y" = "$((from_x + 50)),$((from_y + 30))" ]; }
wait_for 50 moved || fail "the drag moved the window from $from_x,$from_y to $icon_x,$icon_y"
echo "a drag on the title bar moved the window by 50,30"

# The boxes still close with Enter and Escape. Each key goes to the window
# that has the keyboard: the box once it has it, then the main window again.
rules='set_title("korvel-game")' about='set_title("Version Information")'
closed='xdg_toplevel@[0-9]*\.destroy()' focus='wl_keyboard@[0-9]*\.enter('
shown=0
# Keys go in once the compositor has shown what the game drew last, as a user
# sees a window before typing into it (see wayland_frame_shown).
key_when_shown() {
    wait_for_frame_shown "$game_log" "$@"
    xdotool key "$@"
}
open_rules() { key_when_shown F1; }
# Help, then its first item, "Version number", once the menu is open. Alt and H
# are held until Weston has answered the menu: it dismisses a menu whose grab
# comes after a newer key event (a release) than the press that opened it.
open_about() {
    local answers dismissed
    answers=$(count 'xdg_popup@[0-9]*\.\(configure\|popup_done\)(')
    dismissed=$(count 'xdg_popup@[0-9]*\.popup_done(')
    wait_for_frame_shown "$game_log" Alt+H
    xdotool keydown alt keydown h
    wait_for_log 'xdg_popup@[0-9]*\.\(configure\|popup_done\)(' $((answers + 1)) ||
        fail "Alt+H opened no Help menu"
    xdotool keyup h keyup alt
    [ "$(count 'xdg_popup@[0-9]*\.popup_done(')" = "$dismissed" ] || fail "Weston dismissed the Help menu"
    wait_for 100 menu_frames_at_least 1 || fail "the Help menu was not drawn"
    key_when_shown Down
    # The menu draws its first item lit before the item is chosen.
    wait_for 100 menu_frames_at_least 2 || fail "Down lit no item of the Help menu"
    key_when_shown Return
}
# The last menu opened has asked for at least $1 frames (one per picture drawn).
menu_frames_at_least() {
    awk -v wanted="$1" '
        /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/ {
            match($0, /xdg_surface@[0-9]+/); role = substr($0, RSTART, RLENGTH)
            match($0, /wl_surface@[0-9]+\)/); surface_of[role] = substr($0, RSTART, RLENGTH - 1)
        }
        /get_popup\(new id/ { match($0, /-> xdg_surface@[0-9]+/); menu = surface_of[substr($0, RSTART + 3, RLENGTH - 3)]; frames = 0 }
        menu != "" && index($0, menu ".frame(") { ++frames }
        END { exit !(frames >= wanted) }' "$game_log"
}
close_box() {  # what opens it, its title request, the key that closes it
    local focused
    focused=$(count "$focus")
    $1
    wait_for_log "$2" $((shown / 2 + 1)) && wait_for_log "$focus" $((focused + 1)) ||
        fail "$1 showed no box"
    key_when_shown "$3"
    wait_for_log "$closed" $((shown + 1)) || fail "$3 did not close the box of $1"
    wait_for_log "$focus" $((focused + 2)) || fail "the main window did not get the keyboard back"
    shown=$((shown + 1))
}
for key in Return Escape; do
    close_box open_rules "$rules" "$key"
    close_box open_about "$about" "$key"
done
echo "Enter and Escape closed the rules box and the About box"

wait_for 50 icon_on_screen || fail "the window is gone"
find_buttons
xdotool mousemove "$minimise_x" "$close_y" click 1
wait_for_log 'xdg_toplevel@[0-9]*\.set_minimized()' 1 || fail "the minimise button did nothing"
gone() { shoot "$work/shot.png" && ! icon_at "$work/shot.png"; }
wait_for 50 gone || fail "the minimised window is still on the screen"
echo "the minimise button minimised the window"
stop_process "$game_pid"
game_pid=

start_game closes
find_buttons
xdotool mousemove "$close_x" "$close_y" click 1
game_ends_with_zero "its close button" "$game_log"
echo "the close button ended the game with status 0"

start_game quits
key_when_shown ctrl+q
game_ends_with_zero "Ctrl+Q" "$game_log"
echo "ok: Ctrl+Q ended the game with status 0"
