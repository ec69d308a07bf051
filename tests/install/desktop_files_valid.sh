# The installed launcher, metainfo, lab file type and icons pass the desktop's own checks.
set -euo pipefail
build=$1 work=$2 id=$3 mime=$4
source "$(dirname "$0")/stage.sh"
corvane_stage "$build" "$work"
share="$work/staging/usr/share"

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml"
grep -qx "MimeType=$mime;" "$share/applications/$id.desktop" \
    || { echo "the launcher does not open $mime"; exit 1; }

# The file type, compiled the way the desktop compiles it, knows lab files by name.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime"
grep -q ":$mime:\*\.corvane" "$work/mime/globs2" || { echo "*.corvane is not $mime"; exit 1; }

# Every render in the icon theme is a PNG of its folder's size.
icons="$share/icons/hicolor"
test -f "$icons/scalable/apps/$id.svg" || { echo "no scalable icon"; exit 1; }
for size in 16 22 24 32 48 64 128 256 512; do
    png="$icons/${size}x${size}/apps/$id.png"
    width=$(od -An -j16 -N4 -tu1 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    test "$width" = "$size" || { echo "$png is $width px wide"; exit 1; }
done
