#!/usr/bin/env bash
# How scripts/install-check takes its chroot down, on a small chroot of its own:
# a tmpfs standing for the host's /dev bound into it, and a program running in
# it. The host's files must survive every case; the folder goes only when
# nothing is mounted below it any more.
#
# usage: ChrootRemovalTest.sh path/to/source-tree
# Exit 0 on success, 77 (skipped) without root or the right to mount, 1 on failure.
set -euo pipefail
source_tree=${1:?usage: $0 path/to/source-tree}
source "$source_tree/scripts/chroot-support.sh"
[ "$(id -u)" = 0 ] || {
    echo "skipped: needs root, to mount"
    exit 77
}
host=$(mktemp -d)
work=
sleeper=
clean_up_test() {
    set +e
    [ -n "$sleeper" ] && kill -KILL "$sleeper" 2>/dev/null
    [ -n "$work" ] && for mount in $(chroot_mounts "$work"); do umount --lazy "$mount"; done
    mountpoint -q "$host" && umount --lazy "$host"
    # Only once nothing is mounted there any more.
    [ -z "$(chroot_mounts "$host")" ] && rm -rf --one-file-system "$host" "$work"
}
trap clean_up_test EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mount -t tmpfs korvel-test-host "$host" 2>/dev/null || {
    echo "skipped: this machine does not let the test mount a tmpfs"
    exit 77
}
echo "a host's device" >"$host/device"

# A chroot in a fresh folder with the "host" bound into its /dev and, with
# sleeper, a program running inside it; sets work and root.
make_chroot() {
    work=$(mktemp -d /var/tmp/korvel-chroot-test.XXXXXX)
    root=$work/root
    mkdir -p "$root/dev" "$root/usr/bin"
    mount --bind "$host" "$root/dev"
    if [ "${1:-}" = sleeper ]; then
        cp /usr/bin/sleep "$root/usr/bin/"
        local library
        for library in $(ldd /usr/bin/sleep | grep -o '/[^ ]*'); do
            mkdir -p "$root$(dirname "$library")"
            cp "$library" "$root$library"
        done
        chroot "$root" /usr/bin/sleep 120 &
        sleeper=$!
    fi
}
host_intact() {
    [ "$(cat "$host/device" 2>/dev/null)" = "a host's device" ] || fail "$1: the host's file is gone"
}

# An unmount that fails: the folder stays, with a message, and nothing is deleted.
make_chroot
status=0
output=$(PATH=$(mktemp -d):$PATH && printf '#!/bin/sh\nexit 32\n' >"${PATH%%:*}/umount" &&
    chmod +x "${PATH%%:*}/umount" && chroot_remove "$work" "$root" 2>&1) || status=$?
host_intact "a failed unmount"
[ "$status" != 0 ] && [ -d "$root/dev" ] && [[ $output == *"Left $work in place"* ]] ||
    fail "a failed unmount: status $status, folder $(ls -d "$work" 2>&1), output: $output"
chroot_remove "$work" "$root" || fail "removing after the failed unmount"
host_intact "removing after a failed unmount"
[ ! -e "$work" ] || fail "the folder is still there"

# A busy mount (a process outside works in it) goes lazily; a program running
# inside the chroot is ended first.
make_chroot sleeper
(cd "$root/dev" && exec sleep 120) &
busy=$!
chroot_remove "$work" "$root" || fail "removing a busy chroot"
host_intact "a busy chroot"
[ ! -e "$work" ] || fail "the busy chroot's folder is still there"
kill -0 "$sleeper" 2>/dev/null && fail "the program in the chroot still runs"
kill "$busy"
[ -z "$(chroot_mounts "$work")" ] || fail "still mounted: $(chroot_mounts "$work")"
echo "ok: a failed unmount, a busy mount and a running program; the host's files intact"
