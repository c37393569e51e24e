#!/usr/bin/env bash
# The frames the window manager gives the game's windows on X11, under openbox
# on a virtual X server: the main window asks for its minimise and close boxes
# and no maximise box, the About box for its close box only (the Motif hints
# window managers read); and openbox, which offers to minimise every dialog
# whatever it asks for, minimises the About box only for a moment: it comes
# back at once, so the blocked main window always has its box in view.
#
# usage: X11FrameTest.sh path/to/korvel-game
# Exit 0 on success, 77 (skipped) when the tools are missing, 1 on failure.
set -euo pipefail

game=${1:?usage: $0 path/to/korvel-game}
source "$(dirname "$0")/SmokeSupport.sh"
require_tools Xvfb xdotool xprop openbox
begin_smoke_test
openbox_pid=
trap 'stop_process "$openbox_pid"; end_smoke_test' EXIT
start_virtual_x "$work/xvfb.log" || fail "no virtual X server could be started"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 50 wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
show_game_window

# The Motif hints: flags, functions, decorations. Functions: 0x8 minimise,
# 0x10 maximise, 0x20 close; decorations: 0x20 minimise, 0x40 maximise.
hints() {  # window; prints "functions decorations"
    xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\), \(0x[0-9a-f]*\).*/\2 \3/p'
}
check_hints() {  # window, name, minimise (0/1)
    local functions decorations
    read -r functions decorations < <(hints "$1") || fail "$2 has no Motif hints"
    [ $((functions & 0x20)) != 0 ] || fail "$2 cannot be closed ($functions)"
    [ $((functions & 0x10)) = 0 ] && [ $((decorations & 0x40)) = 0 ] ||
        fail "$2 asks for maximise ($functions, $decorations)"
    [ $((functions & 0x8)) = $((0x8 * $3)) ] && [ $((decorations & 0x20)) = $((0x20 * $3)) ] ||
        fail "$2: minimise should be $3 ($functions, $decorations)"
}
check_hints "$window" "the main window" 1

# Help, then its first item, "Version number", once the menu is open (a
# second window of the game's).
xdotool windowactivate --sync "$window" key alt+h
menu_open() { [ "$(xdotool search --onlyvisible --class korvel-game | wc -l)" -ge 2 ]; }
wait_for 50 menu_open || fail "Alt+H opened no Help menu"
xdotool key Down Return
about_shown() { xdotool search --onlyvisible --name '^Version Information$'; }
wait_for 50 about_shown || fail "Help, Version number showed no About box"
about=$(about_shown | head -n 1)
check_hints "$about" "the About box" 0

# openbox minimises it when asked; it is back at once.
xprop -id "$about" -spy WM_STATE >"$work/states" 2>&1 &
helper_pid=$!
wait_for 50 grep -q Normal "$work/states" || fail "no window state for the About box"
states() { grep -c 'window state' "$work/states"; }
before=$(states)
xdotool windowminimize "$about"
# xprop reads the state when it hears of a change, so a box that is back at
# once may be read as Normal both times: minimised and back is two changes
# of the state, the last one to Normal.
back() { [ "$(states)" -ge $((before + 2)) ] && grep 'window state' "$work/states" | tail -n 1 | grep -q Normal; }
wait_for 50 back || fail "the About box stayed minimised: $(tr '\n' ' ' <"$work/states")"
wait_for 50 about_shown || fail "the About box is not in view again"
xdotool windowactivate --sync "$about" key Escape
about_gone() { ! about_shown; }
wait_for 50 about_gone || fail "Escape did not close the About box"
echo "ok: main window minimise and close, About box close only and never left minimised"
