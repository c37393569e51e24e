#!/usr/bin/env bash
# How the real program starts: its command line, what it tells the desktop about
# itself, and what it does when the display it is given cannot be used.
#
# usage: StartTest.sh path/to/korvel-game path/to/desktop-file "window icon sizes"
# Exit 0 on success, 77 (skipped) when the X tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game path/to/desktop-file}
desktop_file=${2:?usage: $0 path/to/korvel-game path/to/desktop-file "window icon sizes"}
window_icon_sizes=${3:?usage: $0 path/to/korvel-game path/to/desktop-file "window icon sizes"}
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool xprop
begin_smoke_test

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Runs the game to its end with the given environment and arguments; sets
# status, out and err.
run() {
    local -a environment=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" \
        timeout 20 "$game" "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
expect() {  # what, expected status, pattern for stdout, pattern for stderr
    [ "$status" = "$2" ] || fail "$1: status $status, expected $2; stderr: $err"
    [[ $out =~ $3 ]] || fail "$1: stdout does not match '$3': $out"
    [[ $err =~ $4 ]] || fail "$1: stderr does not match '$4': $err"
}

# The command line answers without any display.
usage='Usage: [^ ]*korvel-game \[options\]'
run -- --version
expect "--version" 0 '^korvel-game 1\.0$' '^$'
run -- --help
expect "--help" 0 "^$usage.*--version" '^$'
run -- --no-such-option
expect "an unknown option" 1 '^$' "Unknown option 'no-such-option'.*$usage"
run -- stray
expect "an argument" 1 '^$' "unexpected argument 'stray'.*$usage"
run --
expect "no display at all" 1 '^$' 'no display found.*xvfb-run -a '
# A device pixel ratio below 1 cannot show the board: one clear line and status
# 1, where Qt alone would wait for ever without a window at 0.
for factor in 0 -1 0.5; do
    run QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$factor --
    expect "QT_SCALE_FACTOR=$factor" 1 '^$' \
        "device pixel ratio of $factor \\(QT_SCALE_FACTOR=\"$factor\"\\): .*at least 1"
done
run -- -platform
expect "-platform without its value" 1 '^$' "the option '-platform' needs a value.*$usage"

start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
live_display=$DISPLAY
run DISPLAY="$live_display" -- -no-such-option
expect "an unknown option with a display" 1 '^$' "Unknown option 'no-such-option'.*$usage"
# Qt passes over its own option when its value is missing; the game refuses it.
for option in -platform --platform -qwindowtitle -style; do
    run DISPLAY="$live_display" -- -style fusion "$option"
    expect "$option without its value, with a display" 1 '^$' \
        "the option '$option' needs a value.*$usage"
done

# Qt's own options still work: the game starts in the style it is given, and
# the window carries the class the desktop file names and the icon sizes the
# program carries, no larger one: those come from the installed icon theme.
show_game_window -style fusion
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ $wm_class == *"\"$startup_class\""* ]] ||
    fail "the window's $wm_class does not name the desktop file's class '$startup_class'"
# _NET_WM_ICON holds width, height and the pixels of each size in turn.
icon_sizes=$(xprop -id "$window" -notype 32c _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr , '\n' |
    awk 'skip > 0 { --skip; next } !w { w = $1; next } { printf "%sx%s ", w, $1; skip = w * $1; w = 0 }')
expected_sizes=$(for size in $window_icon_sizes; do printf '%sx%s ' "$size" "$size"; done)
[ "$(tr ' ' '\n' <<<"$icon_sizes" | sort -n | xargs)" = "$(tr ' ' '\n' <<<"$expected_sizes" | sort -n | xargs)" ] ||
    fail "the window icon offers $icon_sizes, expected $expected_sizes"
stop_process "$game_pid"
game_pid=

# A display that cannot be used: Qt's own explanation, then one clear line
# naming the display, then status 1 (no abort, no core dump).
stop_virtual_x
# The display of a server that is gone. Not the one just stopped: a test run
# beside this one may start its own server under that number at once.
dead_display=5000
while [ -e "/tmp/.X11-unix/X$dead_display" ] || [ -e "/tmp/.X$dead_display-lock" ]; do
    dead_display=$((dead_display + 1))
done
cases=(
    "a dead X server|DISPLAY=:$dead_display|DISPLAY=\":$dead_display\""
    "a garbage DISPLAY|DISPLAY=no such display!|DISPLAY=\"no such display!\""
    "WAYLAND_DISPLAY without a compositor|WAYLAND_DISPLAY=korvel-no-compositor|WAYLAND_DISPLAY=\"korvel-no-compositor\""
)
for case in "${cases[@]}"; do
    IFS='|' read -r what setting named <<<"$case"
    run "$setting" --
    [ "$status" = 1 ] || fail "$what: status $status, expected 1; stderr: $err"
    last_line=$(tail -n 1 <<<"$err")
    [[ $last_line == *"cannot open the display ($named); start the game from a desktop session"*"xvfb-run -a "* ]] ||
        fail "$what: the last line does not name the display and the way to start: $err"
    [ "$(grep -c 'cannot open the display' <<<"$err")" = 1 ] || fail "$what: more than one line: $err"
    head -n -1 <<<"$err" | grep -q 'no Qt platform plugin could be initialized' ||
        fail "$what: Qt's explanation does not come first: $err"
done
echo "ok: command line, window class and icon sizes, and three unusable displays"
