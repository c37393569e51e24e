# Sourced by the smoke tests: a virtual X server of their own and a wait helper.
# The caller's EXIT trap calls stop_virtual_x.

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; ++i)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Starts Xvfb on a display number it picks itself (-displayfd), so tests run side
# by side never race for one; sets DISPLAY. Its log goes to $1.
virtual_x_pid=
start_virtual_x() {
    local log=$1
    local number_file
    number_file=$(mktemp)
    # A timeout well past any test's own waits ends it should the test be killed.
    timeout 120 Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 1024x768x24 \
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
    if [ -n "$virtual_x_pid" ]; then
        kill "$virtual_x_pid" 2>/dev/null || true
        wait "$virtual_x_pid" 2>/dev/null || true
        virtual_x_pid=
    fi
}
