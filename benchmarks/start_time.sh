#!/usr/bin/env bash
# Measures how long the app takes from being started to its first frame in a window, on a
# virtual display, as the best and the middle of five starts.
#   benchmarks/start_time.sh [PATH/TO/corvane]     (default: build/release/bin/corvane)
set -euo pipefail
source "$(dirname "$0")/window_bench.sh"

times=()
for run in 1 2 3 4 5; do
    started=$(date +%s%3N)
    DISPLAY="$display" QT_LOGGING_RULES="corvane.start.info=true" \
        "$app" --data-dir "$work/data" >"$work/app.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 100); do
        grep -q "first frame drawn" "$work/app.log" && break
        sleep 0.05
    done
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    drawn=$(grep -o 'at [0-9]* ms' "$work/app.log" | grep -o '[0-9]*')
    times+=($((drawn - started)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to first frame: best ${sorted[0]} ms, middle ${sorted[2]} ms (runs: ${times[*]})"
