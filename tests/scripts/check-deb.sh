#!/bin/sh
# Builds the Debian package from a build folder (cpack -G DEB, into a scratch
# folder), unpacks it with dpkg-deb -x and checks its name, fields and layout:
# the plug-ins in /usr/lib/vst3 and /usr/lib/lv2, both programs in /usr/bin,
# the desktop entry (valid, starting /usr/bin/Veldtone) and the icon,
# the manual pages, dependencies worked out from the binaries, and no error,
# warning or hardening note from lintian.
# Usage: check-deb.sh <build folder> <version> [ON: the build is hardened]
set -eu
build="$1"
version="$2"
hardened="${3:-ON}"

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$work/out/veldtone_${version}_amd64.deb"
[ -f "$deb" ] || fail "no veldtone_${version}_amd64.deb among: $(ls "$work/out")"

[ "$(dpkg-deb -f "$deb" Package)" = veldtone ] || fail "the package is not named veldtone"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "the package is not for amd64"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libasound2 libfreetype6 libpng16-16; do
    printf '%s\n' "$depends" | grep -q "$library (>=" || fail "Depends does not name $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
for file in \
    usr/lib/vst3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so \
    usr/lib/lv2/Veldtone.lv2/libVeldtone.so \
    usr/lib/lv2/Veldtone.lv2/manifest.ttl \
    usr/lib/lv2/Veldtone.lv2/dsp.ttl \
    usr/bin/Veldtone \
    usr/bin/veldtone-render \
    usr/share/applications/veldtone.desktop \
    usr/share/icons/hicolor/256x256/apps/veldtone.png \
    usr/share/doc/veldtone/copyright \
    usr/share/doc/veldtone/changelog.gz \
    usr/share/man/man1/Veldtone.1.gz \
    usr/share/man/man1/veldtone-render.1.gz; do
    [ -f "$root/$file" ] || fail "/$file is not in the package"
done
[ -x "$root/usr/bin/Veldtone" ] && [ -x "$root/usr/bin/veldtone-render" ] || fail "the programs are not executable"

# Nothing outside /usr (no build or home paths).
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "the package holds more than /usr: $outside"

# The desktop entry starts the packaged standalone and validates.
grep -qx 'Exec="/usr/bin/Veldtone"' "$root/usr/share/applications/veldtone.desktop" \
    || fail "the desktop entry does not start /usr/bin/Veldtone: $(grep Exec "$root/usr/share/applications/veldtone.desktop")"
desktop-file-validate "$root/usr/share/applications/veldtone.desktop" || fail "the desktop entry does not validate"

# The unpacked render program runs, and the LV2 bundle is found where it lies.
[ "$("$root/usr/bin/veldtone-render" --version)" = "$version" ] || fail "the packaged veldtone-render does not run"
LV2_PATH="$root/usr/lib/lv2" lv2ls | grep -q "farrowlight" || fail "lv2ls does not find the packaged LV2 bundle"

# lintian: an error or a warning fails the check, and so does lintian
# failing to run; its notes (I:) are printed only. It leaves a database file
# (mldbm-elf-*) in its temporary directory, so it gets one that goes with
# the work folder.
status=0
mkdir "$work/lintian-tmp"
TMPDIR="$work/lintian-tmp" lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || status=$?
grep -v "^running with root privileges" "$work/lintian" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings, or did not run (exit $status)"
# Its hardening notes too: every binary of a hardened build is built with
# -D_FORTIFY_SOURCE and -z relro -z now.
if [ "$hardened" = ON ] && grep -q "hardening-" "$work/lintian"; then
    fail "lintian finds binaries that are not hardened"
fi

echo "ok: veldtone_${version}_amd64.deb ($(dpkg-deb -c "$deb" | wc -l) entries, Depends: $depends)"
