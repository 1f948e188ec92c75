#!/usr/bin/env bash
# Makes the Debian package nimbo_<version>_amd64.deb from the Release build: installs the build into a
# staging root, adds what Debian asks of a package, computes its dependencies from the libraries the
# binaries link, and checks it with lintian. With --arch arm64 it makes nimbo_<version>_arm64.deb from
# the arm64 cross build (scripts/build-arm64.sh, in build-arm64) instead.
# Usage: scripts/package.sh [--arch amd64|arm64] [output folder, default the build's folder]
# The path of the package it made is the one line on standard output, so a caller checks that file and
# never an older one left beside it; everything else goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

arch=amd64
if [ "${1:-}" = --arch ]; then
    arch=$2
    shift 2
fi

scripts/setup.sh --package
case "$arch" in
    amd64)
        build=build cpu=x86_64 strip=strip
        # Plug-in folders are /usr/lib/vst3 and /usr/lib/lv2 on every architecture, not the multiarch library folder.
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_LIBDIR=lib
        cmake --build build --target Nimbo_VST3 Nimbo_LV2 Nimbo_Standalone nimbo-render
        ;;
    arm64)
        build=build-arm64 cpu=aarch64 strip=aarch64-linux-gnu-strip
        scripts/build-arm64.sh
        # dpkg-shlibdeps reads the arm64 libraries' symbols with the cross tools.
        export DEB_HOST_ARCH=arm64
        ;;
    *) echo "package.sh: no build for architecture $arch (amd64 or arm64)"; exit 2 ;;
esac

out=$(realpath "${1:-$build}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$out/nimbo_${version}_${arch}.deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
vst3_binary="usr/lib/vst3/Nimbo.vst3/Contents/$cpu-linux/Nimbo.so"
"$strip" --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$root/usr/bin/"* "$root/$vst3_binary" "$root/usr/lib/lv2/Nimbo.lv2/libNimbo.so"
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
printf 'Source: nimbo\n\nPackage: nimbo\nArchitecture: %s\n' "$arch" >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -e root/usr/bin/nimbo -e root/usr/bin/nimbo-render \
    -e "root/$vst3_binary" -e root/usr/lib/lv2/Nimbo.lv2/libNimbo.so 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
# The app links libX11 itself (the desktop's scale), which control.in names for the plug-ins anyway.
shlibs=$(tr ',' '\n' <<<"$shlibs" | sed 's/^ *//' | grep -vx 'libx11-6' | paste -sd, | sed 's/,/, /g')

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$root/usr" | cut -f1)
grep -v '^#' packaging/control.in | sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
    -e "s/@SHLIBS@/$shlibs/" >"$root/DEBIAN/control"

mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb: $(du -k "$deb" | cut -f1) KiB, installs $size KiB"
sed -n 's/^Depends: /depends on: /p' "$root/DEBIAN/control"

lintian --fail-on error "$deb"
echo "$deb" >&3
