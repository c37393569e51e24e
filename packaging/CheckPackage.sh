#!/usr/bin/env bash
# Checks a built korvel-game .deb: its control fields, exactly the files it
# installs, a stripped and hardened Release program without assertions, the
# desktop entry and AppStream data as they land on a system, and lintian (an
# error fails; warnings are printed). With the build folder the package was
# made in, also that it is a Release build.
#
# usage: CheckPackage.sh korvel-game_VERSION_ARCH.deb [build-folder]
set -euo pipefail
deb=${1:?usage: $0 korvel-game_VERSION_ARCH.deb [build-folder]}
build_dir=${2:-}
eval "$(cmake -P "$(dirname "$0")/../cmake/ProjectValues.cmake")"
app_id=$KORVEL_APP_ID
program=$KORVEL_PROGRAM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$program" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$KORVEL_VERSION" ] || fail "Version is '$(field Version)', not $KORVEL_VERSION"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Installed-Size)" ] || fail "no Installed-Size"
[[ $(field Description) == *Korvel* ]] || fail "the description does not name the game"
# What dpkg-shlibdeps found for the program, and what Qt loads at run time.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-wayland \
    fonts-dejavu-core; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/files"
{
    echo "./usr/games/$program"
    echo "./usr/share/applications/$app_id.desktop"
    echo "./usr/share/doc/$program/changelog.gz"
    echo "./usr/share/doc/$program/copyright"
    for size in $KORVEL_ICON_SIZES; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
    echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    echo "./usr/share/man/man6/$program.6.gz"
    echo "./usr/share/metainfo/$app_id.metainfo.xml"
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package installs other files than these"

mkdir "$work/root"
dpkg-deb --extract "$deb" "$work/root"
root=$work/root/usr/share

# The program: stripped, hardened as Debian's flags ask (full RELRO: the GOT is
# read-only after the start, as every symbol is bound at once), and built
# without assertions (neither the C library's nor Qt's is called).
installed=$work/root/usr/games/$program
file "$installed" | grep -q ', stripped' || fail "the program is not stripped"
# (grep reads all of readelf's output: an early exit would fail the pipe.)
readelf --program-headers --wide "$installed" | grep GNU_RELRO >/dev/null ||
    fail "the program is linked without RELRO"
readelf --dynamic "$installed" | grep -E '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' >/dev/null ||
    fail "the program is linked without BIND_NOW"
if readelf --dyn-syms --wide "$installed" | grep -Ew 'UND.*(__assert_fail|qt_assert|qt_assert_x)'; then
    fail "the program calls assertions"
fi
if [ -n "$build_dir" ]; then
    build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
    [ "$build_type" = Release ] || fail "the package comes from a '$build_type' build, not Release"
fi

# The desktop entry and the AppStream data start the program the package
# installs, by a name found on the PATH of a Debian system.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/applications/$app_id.desktop")
[ "$exec_name" = "$program" ] && [ -x "$work/root/usr/games/$exec_name" ] ||
    fail "the desktop entry starts '$exec_name', which the package does not install in /usr/games"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$root/metainfo/$app_id.metainfo.xml")
[ "$binary" = "$program" ] || fail "the AppStream data names the program '$binary'"
grep -q '^Categories=\(.*;\)\?Game;' "$root/applications/$app_id.desktop" ||
    fail "the desktop entry's categories lack Game"
# The version the package carries is the one its files show.
grep -q "<release version=\"$KORVEL_VERSION\"" "$root/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream data has no release $KORVEL_VERSION"
zcat "$root/man/man6/$program.6.gz" | sed -n 1p | grep -q "\"Korvel Game $KORVEL_VERSION\"" ||
    fail "the manual page shows another version"
zcat "$root/doc/$program/changelog.gz" | sed -n 1p | grep -q "^$program ($KORVEL_VERSION) " ||
    fail "the change log's newest entry is not $KORVEL_VERSION"

for size in $KORVEL_ICON_SIZES; do
    [ "$(file -b "$root/icons/hicolor/${size}x$size/apps/$app_id.png" | cut -d, -f2)" = \
        " $size x $size" ] || fail "the ${size}x$size icon has another size"
done
desktop-file-validate "$root/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -qx "Icon=$app_id" "$root/applications/$app_id.desktop" || fail "the desktop entry's icon"
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
zcat "$root/man/man6/$program.6.gz" | grep -q '^\.SH KEYS' || fail "the manual page lists no keys"

lintian --fail-on error "$deb" || fail "lintian reports an error"
echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
