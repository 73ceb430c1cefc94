#!/usr/bin/env bash
# Start-up of the game under a virtual X server: exec → its window mapped, and its resident memory
# 3 s later (VmRSS). The window is waited for with xdotool search; its own --sync retries only every
# half second, so the wait here asks again every few milliseconds instead. With PEER_COMMAND and PEER_CLASS set (another game's
# command line and its window class), measures that one the same way, as the peer.
#   bench/frame/startup.sh [path/to/bombclear] [runs]
set -euo pipefail

game=${1:-build/app/bombclear}
runs=${2:-5}
display=:97

Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

# measure NAME WINDOW-PATTERN COMMAND...: prints exec-to-window milliseconds and RSS after 3 s.
measure() {
  local name=$1 pattern=$2
  shift 2
  local times=() rss=()
  for _ in $(seq "$runs"); do
    local data
    data=$(mktemp -d)
    local start end pid
    start=$(date +%s%N)
    HOME=$data "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" . >/dev/null 2>&1 ||
      xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1; do
      sleep 0.002
    done
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
    sleep 3
    rss+=($(awk '/VmRSS/ {print $2}' "/proc/$pid/status"))
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$data"
  done
  local sorted_t sorted_r
  sorted_t=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
  sorted_r=$(printf '%s\n' "${rss[@]}" | sort -n | tr '\n' ' ')
  local median_t median_r
  median_t=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  median_r=$(printf '%s\n' "${rss[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1024}')
  printf '%-12s exec -> window: median %4d ms (runs: %s)  RSS after 3 s: median %5s MiB (KiB: %s)\n' \
    "$name" "$median_t" "$sorted_t" "$median_r" "$sorted_r"
}

measure bombclear BombClear "$game" --data-dir /tmp/bombclear-startup-data
rm -rf /tmp/bombclear-startup-data
if [[ -n "${PEER_COMMAND:-}" ]]; then
  # shellcheck disable=SC2086
  measure peer "${PEER_CLASS:?set PEER_CLASS to the peer window class}" $PEER_COMMAND
fi
echo "targets: window within 120 ms of exec, under 70 MiB resident 3 s later"
