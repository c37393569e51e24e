#!/usr/bin/env bash
# Sourced by scripts/install-check: taking down a chroot that had the host's
# /dev and /proc bound into it without touching the host's files.

# The mount points at or below the folder, deepest first.
chroot_mounts() {  # folder
    [ -n "$1" ] || return 0
    awk -v folder="$1" '$2 == folder || index($2, folder "/") == 1 { print $2 }' \
        /proc/self/mounts | sort -r
}

# The processes whose root is the folder.
chroot_processes() {  # folder
    local process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" = "$1" ] && echo "${process#/proc/}"
    done
    return 0
}

# Ends them (a daemon a package's set-up started, a game still running): asks
# first, and forces those still running five seconds later.
chroot_end_processes() {  # folder
    local processes i
    processes=$(chroot_processes "$1")
    [ -n "$processes" ] || return 0
    kill -TERM $processes 2>/dev/null || true
    for ((i = 0; i < 50; ++i)); do
        [ -n "$(chroot_processes "$1")" ] || return 0
        sleep 0.1
    done
    kill -KILL $(chroot_processes "$1") 2>/dev/null || true
}

# Removes a folder that holds a chroot: ends the chroot's processes, unmounts
# everything below the folder (lazily where a mount stays busy) and deletes it
# only when /proc/self/mounts shows nothing mounted there any more, never
# crossing into another file system. Otherwise it leaves the folder, says so
# and fails.
chroot_remove() {  # folder, the chroot's root inside it
    local folder=$1 root=$2 mount
    [[ $folder == /?*/?* ]] || {
        echo "error: refusing to remove '$folder'" >&2
        return 1
    }
    [ -d "$root" ] && chroot_end_processes "$root"
    for mount in $(chroot_mounts "$folder"); do
        umount "$mount" 2>/dev/null || umount --lazy "$mount" 2>/dev/null ||
            echo "warning: cannot unmount $mount" >&2
    done
    if [ -n "$(chroot_mounts "$folder")" ]; then
        echo "error: still mounted below $folder:" $(chroot_mounts "$folder") >&2
        echo "Left $folder in place; remove it by hand once nothing is mounted there." >&2
        return 1
    fi
    rm -rf --one-file-system "$folder"
}
