#!/usr/bin/env bash
# The scripts a user runs, each in a copy of the scripts beside stand-ins for
# dpkg-query, apt-get, cmake, ctest, CPack and the game: what they would
# install, what they pass on, what they print, which package they pick.
#
# usage: ScriptsTest.sh path/to/source-tree
set -euo pipefail
source_tree=${1:?usage: $0 path/to/source-tree}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

eval "$(cmake -P "$source_tree/cmake/ProjectValues.cmake")"
real_cmake=$(command -v cmake)
tree=$work/tree
stubs=$work/stubs
mkdir -p "$tree/packaging" "$stubs"
cp -r "$source_tree/scripts" "$source_tree/cmake" "$tree/"

# dpkg-query answers from $work/status ("package status" lines); a package
# not listed is unknown to dpkg.
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
line=$(grep "^${!#} " "$STUB_DIR/status" 2>/dev/null) || {
    echo "dpkg-query: no packages found matching ${!#}" >&2
    exit 1
}
printf '%s' "${line#* }"
EOF
# apt-get records what it is asked for and talks as much as the real one; it
# refuses a user who is not root, unless sudo started it.
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/apt-tried.log"
if [ "$(id -u)" != 0 ] && [ -z "${STUB_SUDO:-}" ]; then
    echo "E: Could not open lock file - open (13: Permission denied)" >&2
    exit 100
fi
echo "$*" >>"$STUB_DIR/apt.log"
for ((i = 0; i < 400; ++i)); do
    echo "Unpacking libstub$i (1.0) ..."
    echo "Setting up libstub$i (1.0) ..."
done
EOF
# cmake configures nothing; a build puts a stand-in game into build/ui/ that
# records its arguments, one per line; the package target writes a .deb.
cat >"$stubs/cmake" <<EOF
#!/usr/bin/env bash
[ "\$1" = -P ] && exec "$real_cmake" "\$@"
echo "\$*" >>"\$STUB_DIR/cmake.log"
if [ "\$1" = --build ]; then
    case " \$* " in
    *" --target package "*) echo fresh >"\$2/${KORVEL_PROGRAM}_${KORVEL_VERSION}_\$(dpkg --print-architecture).deb" ;;
    *" --target benchmarks "*)
       mkdir -p "\$2/bench"
       for benchmark in choice_benchmark paint_benchmark startup_benchmark; do
           printf '#!/usr/bin/env bash\necho "%s \$*" >>"\$STUB_DIR/benchmarks.log"\n' "\$benchmark" >"\$2/bench/\$benchmark"
           chmod +x "\$2/bench/\$benchmark"
           echo "\$2/bench/\$benchmark" >>"\$2/bench/benchmarks.txt"
       done ;;
    *) mkdir -p "\$2/ui"
       printf '#!/usr/bin/env bash\nprintf "%%s\\\\n" "\$@" >"\$STUB_DIR/game.args"\n' >"\$2/ui/$KORVEL_PROGRAM"
       chmod +x "\$2/ui/$KORVEL_PROGRAM" ;;
    esac
fi
EOF
cat >"$stubs/ctest" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/ctest.log"
EOF
# A user who is not root installs through sudo.
printf '#!/usr/bin/env bash\nSTUB_SUDO=1 exec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*
# The package check records the package it is given.
echo 'echo "$1" >"$STUB_DIR/checked"' >"$tree/packaging/CheckPackage.sh"

export STUB_DIR=$work
export PATH=$stubs:$PATH
# Runs a script of the copy with the given environment; sets status and output.
run() {  # script, then its arguments
    rm -f "$work/apt.log" "$work/cmake.log" "$work/ctest.log" "$work/game.args" "$work/checked"
    status=0
    output=$(bash "$tree/scripts/$1" "${@:2}" 2>&1) || status=$?
}
apt_installs_in() {  # folder of apt.log
    grep '^install ' "$1/apt.log" 2>/dev/null | tr ' ' '\n' | grep -v -e '^-' -e '^install$'
}
apt_installs() { apt_installs_in "$work"; }
source "$tree/scripts/deps.sh"

# Installed is only what dpkg holds as installed: a removed, purged, half set
# up or unknown package is missing.
cat >"$work/status" <<'EOF'
pkg-installed install ok installed
pkg-held hold ok installed
pkg-purged unknown ok not-installed
pkg-removed deinstall ok config-files
pkg-half install reinstreq half-installed
EOF
status=0
output=$(korvel_install_missing pkg-installed pkg-held pkg-purged pkg-removed pkg-half pkg-unknown 2>&1) ||
    status=$?
[ "$status" = 0 ] || fail "installing: status $status: $output"
[ "$(apt_installs | xargs)" = "pkg-purged pkg-removed pkg-half pkg-unknown" ] ||
    fail "apt-get was asked for '$(apt_installs | xargs)'"
rm -f "$work/apt.log"
korvel_install_missing pkg-installed pkg-held >/dev/null
[ ! -e "$work/apt.log" ] || fail "apt-get ran although everything is installed"
: >"$work/status"

# A user who is not root: through sudo where it is installed, and where it is
# not, told that installing needs root and what to run, with nothing installed.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    user_dir=$work/user
    mkdir -m 777 "$user_dir"
    : >"$user_dir/status"
    chmod 755 "$work"
    without_sudo=$work/without-sudo
    mkdir "$without_sudo"
    ln -s /usr/bin/* /bin/* "$without_sudo/" 2>/dev/null || true  # the same tools twice
    rm -f "$without_sudo/sudo"
    as_user() {  # PATH, package names
        status=0
        output=$(STUB_DIR=$user_dir PATH=$1 setpriv --reuid=65534 --regid=65534 --clear-groups \
            bash -c 'source "$0/scripts/deps.sh"; korvel_install_missing "$@"' "$tree" "${@:2}" 2>&1) ||
            status=$?
    }
    as_user "$stubs:$PATH" pkg-a
    [ "$status" = 0 ] && [[ $output == *"needs root: sudo"* ]] &&
        [ "$(apt_installs_in "$user_dir")" = pkg-a ] ||
        fail "a user with sudo: status $status: $output"
    rm -f "$user_dir/apt.log" "$user_dir/apt-tried.log"
    stubs_without_sudo=$work/stubs-without-sudo
    mkdir "$stubs_without_sudo"
    for stub in "$stubs"/*; do
        [ "${stub##*/}" = sudo ] || ln -s "$stub" "$stubs_without_sudo/"
    done
    as_user "$stubs_without_sudo:$without_sudo" pkg-a
    [ "$status" = 1 ] && [[ $output == *"needs root"* ]] &&
        [[ $output == *"apt-get install pkg-a"* ]] && [ ! -e "$user_dir/apt-tried.log" ] ||
        fail "a user without sudo: status $status: $output"
fi

# scripts/test installs the game's and the tests' packages, and runs ctest.
run test
[ "$status" = 0 ] || fail "scripts/test: status $status: $output"
for package in "${korvel_game_packages[@]}" "${korvel_test_packages[@]}"; do
    apt_installs | grep -qx -- "$package" || fail "scripts/test does not install $package"
done
[ -s "$work/ctest.log" ] || fail "scripts/test ran no tests"
# ... without apt's and dpkg's hundreds of lines, which stay in a log.
[[ $output != *Unpacking* ]] || fail "scripts/test shows dpkg's output"

# scripts/play passes every argument on to the game, unchanged, and says where
# the program it built lives.
arguments=(--help "two words" -style fusion '')
run play "${arguments[@]}"
[ "$status" = 0 ] || fail "scripts/play: status $status: $output"
[ "$(cat "$work/game.args")" = "$(printf '%s\n' "${arguments[@]}")" ] ||
    fail "the game got: $(cat "$work/game.args")"
[[ $output == *"$tree/build/ui/$KORVEL_PROGRAM"* ]] || fail "scripts/play names no program: $output"
for package in "${korvel_test_packages[@]}"; do
    if apt_installs | grep -qx -- "$package"; then fail "scripts/play installs $package"; fi
done
[ "$(wc -l <<<"$output")" -lt 100 ] && [[ $output != *Unpacking* ]] ||
    fail "scripts/play shows dpkg's output: $(wc -l <<<"$output") lines"

# Without a display, scripts/play lets --help and --version through to the game
# and stops anything else before installing or building.
for arguments in --help -h --version; do
    DISPLAY='' WAYLAND_DISPLAY='' run play "$arguments"
    [ "$status" = 0 ] && [ "$(cat "$work/game.args")" = "$arguments" ] ||
        fail "scripts/play $arguments without a display: status $status: $output"
done
DISPLAY='' WAYLAND_DISPLAY='' run play -style fusion
[ "$status" = 1 ] && [[ $output == *"package xvfb"*"xvfb-run -a bash scripts/play"* ]] ||
    fail "scripts/play without a display: status $status: $output"
[ ! -e "$work/apt.log" ] && [ ! -e "$work/cmake.log" ] ||
    fail "scripts/play without a display installed or built"

# scripts/package checks and prints the package its build made, whatever
# other .deb files an earlier run left in the build folder.
package_dir=$tree/build-package
mkdir -p "$package_dir"
fresh=$package_dir/${KORVEL_PROGRAM}_${KORVEL_VERSION}_$(dpkg --print-architecture).deb
echo stale >"$fresh"
echo stale >"$package_dir/${KORVEL_PROGRAM}_0.9_$(dpkg --print-architecture).deb"
echo stale >"$package_dir/${KORVEL_PROGRAM}_${KORVEL_VERSION}_i386.deb"
run package
[ "$status" = 0 ] || fail "scripts/package: status $status: $output"
[ "$(tail -n 1 <<<"$output")" = "$fresh" ] || fail "scripts/package printed: $(tail -n 1 <<<"$output")"
[ "$(cat "$work/checked")" = "$fresh" ] && [ "$(cat "$fresh")" = fresh ] ||
    fail "scripts/package checked $(cat "$work/checked"), holding $(cat "$(cat "$work/checked")")"
grep -q -- '-DCMAKE_BUILD_TYPE=Release' "$work/cmake.log" ||
    fail "scripts/package configures no Release build: $(cat "$work/cmake.log")"

# scripts/bench, in a tree that was never built, configures the benchmarks,
# builds them and runs every one CMake lists, the arguments going to the Google
# Benchmark programs.
rm -rf "$tree/build"
rm -f "$work/benchmarks.log"
run bench --benchmark_filter=4x4
[ "$status" = 0 ] || fail "scripts/bench: status $status: $output"
grep -q -- '-DKORVEL_BENCHMARKS=ON' "$work/cmake.log" || fail "scripts/bench: $(cat "$work/cmake.log")"
expected='choice_benchmark --benchmark_color=false --benchmark_filter=4x4
paint_benchmark --benchmark_color=false --benchmark_filter=4x4
startup_benchmark '
[ "$(cat "$work/benchmarks.log")" = "$expected" ] ||
    fail "scripts/bench ran: $(cat "$work/benchmarks.log")"

echo "ok: installing, scripts/test, scripts/play, scripts/package and scripts/bench"
