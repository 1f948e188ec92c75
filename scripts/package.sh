#!/usr/bin/env bash
# Makes the Debian package nimbo_<version>_amd64.deb from the Release build: installs the build into a
# staging root, adds what Debian asks of a package, computes its dependencies from the libraries the
# binaries link, and checks it with lintian. Usage: scripts/package.sh [output folder, default build]
# The path of the package it made is the one line on standard output, so a caller checks that file and
# never an older one left beside it; everything else goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

scripts/setup.sh --package
# Plug-in folders are /usr/lib/vst3 and /usr/lib/lv2 on every architecture, not the multiarch library folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_LIBDIR=lib
cmake --build build --target Nimbo_VST3 Nimbo_LV2 Nimbo_Standalone nimbo-render

out=$(realpath "${1:-build}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="$out/nimbo_${version}_amd64.deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"

DESTDIR="$root" cmake --install build --prefix /usr >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$root/usr/bin/"* "$root/usr/lib/vst3/Nimbo.vst3/Contents/x86_64-linux/Nimbo.so" "$root/usr/lib/lv2/Nimbo.lv2/libNimbo.so"
find "$root" -type d -exec chmod 755 {} +
find "$root/usr/lib" "$root/usr/share" -type f -exec chmod 644 {} +

icons="$root/usr/share/icons/hicolor"
for size in 16 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" packaging/nimbo.svg -o "$icons/${size}x${size}/apps/nimbo.png"
done

gzip -9n "$root/usr/share/man/man1/"*.1
doc="$root/usr/share/doc/nimbo"
install -D -m 644 packaging/copyright "$doc/copyright"
printf 'nimbo (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- LUM Audio <nimbo@lum.audio>  %s\n' \
    "$version" "$version" "$(date -R -d "@$(git log -1 --format=%ct 2>/dev/null || date +%s)")" | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package's name from a debian/control beside it.
mkdir -p "$work/debian"
printf 'Source: nimbo\n\nPackage: nimbo\nArchitecture: amd64\n' >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -e root/usr/bin/nimbo -e root/usr/bin/nimbo-render \
    -e root/usr/lib/vst3/Nimbo.vst3/Contents/x86_64-linux/Nimbo.so -e root/usr/lib/lv2/Nimbo.lv2/libNimbo.so 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$root/usr" | cut -f1)
grep -v '^#' packaging/control.in | sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s/@SHLIBS@/$shlibs/" >"$root/DEBIAN/control"

mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb: $(du -k "$deb" | cut -f1) KiB, installs $size KiB"
sed -n 's/^Depends: /depends on: /p' "$root/DEBIAN/control"

lintian --fail-on error "$deb"
echo "$deb" >&3
