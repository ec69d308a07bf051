#!/usr/bin/env bash
# Measures what a still bench costs: the app in a window on a virtual display, its CPU time
# over ten seconds once the intro is over. Prints the figure as a share of one core. With
# --vessels the bench opens with five beakers of salt water standing still.
#   benchmarks/idle_cpu.sh [--vessels] [PATH/TO/corvane]     (default: build/release/bin/corvane)
set -euo pipefail
lab=()
if [ "${1:-}" = --vessels ]; then
    lab=(--open "$(cd "$(dirname "$0")" && pwd)/five_still_beakers.corvane")
    shift
fi
source "$(dirname "$0")/window_bench.sh"
seconds=10

DISPLAY="$display" "$app" --data-dir "$work/data" "${lab[@]}" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 6 # the intro plays and fades

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v used=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %.1f %% of one core over %d s\n", 100 * used / hz / s, s }'
