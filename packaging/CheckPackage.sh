#!/usr/bin/env bash
# Checks a built korvel-game .deb: its control fields, exactly the files it
# installs, a stripped program, the desktop entry and AppStream data as they
# land on a system, and lintian (an error fails; warnings are printed).
#
# usage: CheckPackage.sh korvel-game_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: $0 korvel-game_VERSION_ARCH.deb}
app_id=io.github.korvelgame.KorvelGame
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = korvel-game ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0 ] || fail "Version is '$(field Version)'"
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
    echo ./usr/games/korvel-game
    echo ./usr/share/applications/$app_id.desktop
    echo ./usr/share/doc/korvel-game/changelog.gz
    echo ./usr/share/doc/korvel-game/copyright
    for size in 16 22 24 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
    echo ./usr/share/icons/hicolor/scalable/apps/$app_id.svg
    echo ./usr/share/man/man6/korvel-game.6.gz
    echo ./usr/share/metainfo/$app_id.metainfo.xml
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package installs other files than these"

mkdir "$work/root"
dpkg-deb --extract "$deb" "$work/root"
root=$work/root/usr/share
file "$work/root/usr/games/korvel-game" | grep -q ', stripped' || fail "the program is not stripped"
for size in 16 22 24 32 48 64 128 256; do
    [ "$(file -b "$root/icons/hicolor/${size}x$size/apps/$app_id.png" | cut -d, -f2)" = \
        " $size x $size" ] || fail "the ${size}x$size icon has another size"
done
desktop-file-validate "$root/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -qx "Icon=$app_id" "$root/applications/$app_id.desktop" || fail "the desktop entry's icon"
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
zcat "$root/man/man6/korvel-game.6.gz" | grep -q '^\.SH KEYS' || fail "the manual page lists no keys"

lintian --fail-on error "$deb" || fail "lintian reports an error"
echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
