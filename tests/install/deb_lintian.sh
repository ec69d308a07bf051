# `cpack -G DEB` makes a package with its library dependencies that lintian finds no error in.
set -euo pipefail
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log"
deb=$(ls "$work"/corvane_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libqt6gui6' <<< "$depends" || { echo "no dependency on the Qt libraries: $depends"; exit 1; }
contents=$(dpkg-deb --contents "$deb")
grep -q './usr/share/applications/.*\.desktop' <<< "$contents" \
    || { echo "the package has no launcher"; exit 1; }
lintian --fail-on error "$deb"
