#!/usr/bin/env bash
# Measures what a still bench costs: the app in a window on a virtual display, its CPU time
# over ten seconds once the intro is over. Prints the figure as a share of one core.
#   benchmarks/idle_cpu.sh [PATH/TO/corvane]     (default: build/release/bin/corvane)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

app="${1:-$corvane_root/build/release/bin/corvane}"
seconds=10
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
DISPLAY="$display" "$app" --data-dir "$work/data" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 6 # the intro plays and fades

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v used=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %.1f %% of one core over %d s\n", 100 * used / hz / s, s }'
