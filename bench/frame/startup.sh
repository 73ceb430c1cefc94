#!/usr/bin/env bash
# Start-up of the game under a virtual X server of its own: exec → its window mapped, exec → the
# first picture drawn in that window (not the empty window), its resident memory 3 s after exec
# (VmRSS), and the processor time it takes while idle for the 2 s after that. Each run starts the game on a fresh data directory. The X server takes a display
# number no other server uses (-displayfd), so runs beside each other do not collide, and every
# wait has a time limit. With PEER_COMMAND set (another program's command line), measures that one
# the same way, as the peer.
#   bench/frame/startup.sh [path/to/bombclear] [runs]
set -euo pipefail

game=${1:-build/app/bombclear}
runs=${2:-11}
watcher=${FIRST_PICTURE:-$(dirname "$game")/../bench/frame/first_picture}
limit_ms=10000
[[ -x "$game" ]] || { echo "startup.sh: no game at $game" >&2; exit 1; }
[[ -x "$watcher" ]] || { echo "startup.sh: no watcher at $watcher (build the benchmarks)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do  # up to 10 s for the server to say its display
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "startup.sh: Xvfb failed: $(cat "$work/xvfb.log")" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$work/display" ]] || { echo "startup.sh: Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# median NUMBERS...: the middle one (the lower middle of an even count).
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# measure NAME COMMAND...: exec → window, exec → first picture and RSS after 3 s, over the runs.
measure() {
  local name=$1
  shift
  local windows=() pictures=() rss=() idle=() run line data
  for run in $(seq "$runs"); do
    data="$work/data-$name-$run"
    mkdir -p "$data"
    if ! line=$(HOME="$data" XDG_CONFIG_HOME="$data" XDG_DATA_HOME="$data" \
      timeout $((limit_ms / 1000 + 15)) "$watcher" --timeout-ms "$limit_ms" --rss-after-ms 3000 --idle-ms 2000 -- \
      "$@" ${DATA_ARG:+"$DATA_ARG" "$data"}); then
      echo "startup.sh: $name, run $run: no picture" >&2
      return 1
    fi
    windows+=("$(sed -E 's/.*window_ms=([0-9.]+).*/\1/' <<<"$line")")
    pictures+=("$(sed -E 's/.*picture_ms=([0-9.]+).*/\1/' <<<"$line")")
    rss+=("$(sed -E 's/.*rss_kib=([0-9-]+).*/\1/' <<<"$line")")
    idle+=("$(sed -E 's/.*idle_cpu_pct=([0-9.]+).*/\1/' <<<"$line")")
    rm -rf "$data"
  done
  printf '%-10s exec -> window %6s ms, exec -> first picture %6s ms, RSS after 3 s %5.1f MiB, idle CPU %s%%  (%d runs)\n' \
    "$name" "$(median "${windows[@]}")" "$(median "${pictures[@]}")" \
    "$(awk -v k="$(median "${rss[@]}")" 'BEGIN {print k / 1024}')" "$(median "${idle[@]}")" "$runs"
  printf '%-10s   first picture, ms: %s\n' "" "$(printf '%s\n' "${pictures[@]}" | sort -n | tr '\n' ' ')"
}

DATA_ARG=--data-dir measure bombclear "$game"
if [[ -n "${PEER_COMMAND:-}" ]]; then
  # shellcheck disable=SC2086
  DATA_ARG= measure peer $PEER_COMMAND
fi
echo "targets: first picture within 60 ms of exec (100 ms with every screen and the client), under 70 MiB resident 3 s later, idle CPU near 0"
