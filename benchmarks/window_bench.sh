# Shared by the window benchmarks: the app to measure, a store past its first start, and a
# virtual display. Sourced, not run; sets app, work and display, and cleans up on exit.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

app="${1:-$corvane_root/build/release/bin/corvane}"
[ -x "$app" ] || { echo "no app at $app (build it with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 1; }
if ! command -v Xvfb >/dev/null; then
    corvane_packages=(xvfb)
    corvane_install_packages
fi

work="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A store that has seen its first start, so no welcome is shown.
"$app" --data-dir "$work/data" --headless --frames 200 >/dev/null 2>&1

display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
sleep 1
