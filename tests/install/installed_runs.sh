# The installed programs run from wherever the staging folder is moved to, with nothing of
# the build or source tree.
set -euo pipefail
build=$1 work=$2
shift 2
source "$(dirname "$0")/stage.sh"
corvane_stage "$build" "$work"
mv "$work/staging" "$work/moved"
bin="$work/moved/usr/bin"
for program in "$@"; do
    test -x "$bin/$program" || { echo "not installed: $program"; exit 1; }
    test -s "$work/moved/usr/share/man/man1/$program.1.gz" || { echo "no man page: $program"; exit 1; }
done

mkdir -p "$work/home" "$work/run"
cd "$work/run"
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$@"; }
run "$bin/corvane" --headless --frames 40 --shot shot.png --dump state.json
test "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a \
    || { echo "the shot is no PNG"; exit 1; }
grep -q '"frame"' state.json || { echo "the dump has no frame"; exit 1; }
test -n "$(ls -A "$work/home/.local/share/corvane")" \
    || { echo "no store in the user's data folder"; exit 1; }
run "$bin/corvane-db" check
echo '{"containers": [], "steps": 1}' | run "$bin/corvane-sim" - > /dev/null
