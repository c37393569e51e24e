# Sourced by the smoke tests (and scripts/install-check): the check for their
# tools, a wait helper, a virtual X server of their own, with begin_smoke_test
# a private folder and the game's window on that server, the pixels of a
# screenshot, and the game's other windows (boxes, menus).

# Skips the test (status 77) when one of the given programs is missing; with
# KORVEL_SMOKE_REQUIRED=1 (CI, where scripts/deps.sh installs them) it fails
# instead, so that a missing install step cannot pass as a skip.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (see scripts/deps.sh)"
            [ "${KORVEL_SMOKE_REQUIRED:-0}" = 1 ] && exit 1
            exit 77
        fi
    done
}

# Ends a process this test started, if it still runs, and reaps it.
stop_process() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; ++i)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Starts Xvfb on a display number it picks itself (-displayfd), so tests run side
# by side never race for one; sets DISPLAY. Its log goes to $1; its screen is
# $2 (width x height), 1024x768 unless given.
virtual_x_pid=
start_virtual_x() {
    local log=$1 screen=${2:-1024x768}
    local number_file
    number_file=$(mktemp)
    # A timeout well past any test's own waits ends it should the test be killed.
    timeout 120 Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 "${screen}x24" \
        >"$number_file" 2>"$log" &
    virtual_x_pid=$!
    wait_for 50 test -s "$number_file" || {
        rm -f "$number_file"
        return 1
    }
    DISPLAY=:$(head -n 1 "$number_file")
    export DISPLAY
    rm -f "$number_file"
}

stop_virtual_x() {
    stop_process "$virtual_x_pid"
    virtual_x_pid=
}

# A private folder $work, removed at the end with every process the test
# started: game_pid, helper_pid and the virtual X server.
begin_smoke_test() {
    work=$(mktemp -d)
    game_pid=
    helper_pid=
    trap end_smoke_test EXIT
    trap 'exit 1' INT TERM HUP
}
end_smoke_test() {
    stop_process "$game_pid"
    stop_process "$helper_pid"
    stop_virtual_x
    rm -rf "$work"
}

# Fails the test, keeping the last screenshot where keep_shot names a file.
fail() {
    echo "FAIL: $*" >&2
    [ -n "${keep_shot:-}" ] && [ -f "$work/shot.png" ] && cp "$work/shot.png" "$keep_shot"
    exit 1
}

# Starts $game on the virtual X server, with the given arguments, and waits
# for its window: sets game_pid and window. A Wayland session the tests run in
# is left alone. The game runs under a timeout well past the test's own waits,
# so it ends even if the test is killed without its traps. The wait is long,
# as a start beside a full test run on a busy machine can be slow; it ends as
# soon as the window is there, or the game is not.
show_game_window() {
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 "$game" "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    if ! wait_for 300 game_window_shown; then
        fail "the game's window did not appear within 30 s; its output: $(cat "$work/game.log")"
    fi
    if game_ended; then
        local status=0
        wait "$game_pid" || status=$?
        game_pid=
        fail "the game ended with status $status before its window appeared; its output: $(cat "$work/game.log")"
    fi
    window=$(xdotool search --onlyvisible --name '^Korvel Game$' | head -n 1)
}
# The game this test started has ended.
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# Waits for the game to end on what was just done to it ($1), and fails unless
# it ended with status 0, quoting the end of its log ($2) where one is given.
game_ends_with_zero() {  # what ended it, [log]
    wait_for 300 game_ended || fail "the game did not end on $1"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" = 0 ] ||
        fail "the game ended with status $status on $1${2:+: $(grep -v '^\[' "$2" | tail -n 5)}"
}
game_window_shown() {
    kill -0 "$game_pid" 2>/dev/null || return 0  # it ended: stop waiting
    xdotool search --onlyvisible --name '^Korvel Game$'
}

# The frame of a top-level window as "left top width height": the window's
# own area, grown by the frame a window manager put around it (none without
# one).
frame_geometry() {  # window id
    local info extents left=0 right=0 top=0 bottom=0
    info=$(xwininfo -id "$1") || return 1
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
    awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
}

# The visible windows of the game other than its main window, one id a line:
# its boxes, and its open menus, which are windows no window manager manages.
other_windows() {
    xdotool search --onlyvisible --class '^korvel-game$' 2>/dev/null | grep -vx "$window" || true
}
is_menu() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# Sets menu to the open menu.
menu_shown() {
    local id
    menu=
    for id in $(other_windows); do
        is_menu "$id" && menu=$id && return 0
    done
    return 1
}
# Sets box to the first box of the game on show with the given title.
box_shown() {  # title
    local id
    box=
    for id in $(other_windows); do
        if ! is_menu "$id" && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
            box=$id
            return 0
        fi
    done
    return 1
}
box_gone() { ! other_windows | grep -qx "$box"; }

# The pixels of an area of a picture, loaded as pixel[x,y]=RRGGBB with x and y
# counted from the picture's top-left corner. Debian's ImageMagick by full
# path: another convert may come first on PATH.
declare -A pixel
load_pixels() {  # picture x y width height
    local assignments
    assignments=$(/usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 RGB:- |
        od -An -v -tx1 -w3 |
        awk -v x="$2" -v y="$3" -v width="$4" '{
            printf "[%d,%d]=%s ", x + (NR - 1) % width, y + int((NR - 1) / width), toupper($1 $2 $3)
        }') || return 1
    pixel=()
    eval "pixel=($assignments)"
}
pixel_is() {  # x y colour
    [ "${pixel[$1,$2]:-none}" = "$3" ]
}

# The pixels of an area of the last screenshot, $work/shot.png, as lines
# "x y RRGGBB" in $work/pixels: for find_on_screen, an awk program over the
# pixels, where a whole screen would be slow as load_pixels' shell array.
load_screen_area() {  # x y width height
    /usr/bin/convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 RGB:- |
        od -An -v -tx1 -w3 |
        awk -v x="$1" -v y="$2" -v width="$3" \
            '{ print x + (NR - 1) % width, y + int((NR - 1) / width), toupper($1 $2 $3) }' \
            >"$work/pixels"
}
# Prints the first answer of an awk program run on the pixels that
# load_screen_area loaded, with pixel(x, y) giving a pixel's colour.
find_on_screen() {
    awk '{ colour[$1 "," $2] = $3 }
         function pixel(x, y) { return colour[x "," y] }
         END { '"$1"' }' "$work/pixels"
}
# Sets left and top to the top-left corner of the first 3 x 3 board in the area
# load_screen_area loaded: 91 x 91 pixels of black grid lines 30 apart around
# white cells, the top-left one white or framed by the keyboard's cursor.
find_board() {
    read -r left top < <(find_on_screen '
        for (key in colour) {
            if (colour[key] != "000000") continue
            split(key, at, ","); x = at[1]; y = at[2]
            if (pixel(x + 90, y) != "000000" || pixel(x, y + 90) != "000000") continue
            if (pixel(x + 90, y + 90) != "000000" || pixel(x + 30, y + 60) != "000000") continue
            if (pixel(x + 1, y + 1) != "FFFFFF" && pixel(x + 1, y + 1) != "008000") continue
            if (pixel(x + 89, y + 89) != "FFFFFF") continue
            if (pixel(x - 1, y + 45) == "000000" || pixel(x + 45, y - 1) == "000000") continue
            print x, y; exit
        }')
    [ -n "${left:-}" ]
}

# On Wayland, with the game's protocol log (WAYLAND_DEBUG=1) in $1: the
# compositor has answered the last frame callback the game asked for, so what
# it drew last is on the screen. Tests send keys only then: closing a window
# whose frame callback is being answered meets a race in Qt 6.4's Wayland
# client (the callback is destroyed on two threads), which aborts the game.
wayland_frame_shown() {
    awk '/\.frame\(new id wl_callback@[0-9]+\)/ { match($0, /wl_callback@[0-9]+/); id = substr($0, RSTART, RLENGTH); done = 0 }
        id != "" && index($0, id ".done(") { done = 1 }
        END { exit !(id == "" || done) }' "$1"
}
# Waits for that, failing the test with what was to come next ($2 on) if it
# does not come.
wait_for_frame_shown() {  # protocol log, what comes next
    local log=$1
    shift
    wait_for 100 wayland_frame_shown "$log" || fail "the game's last frame was not shown before $*"
}
