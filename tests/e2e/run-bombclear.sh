#!/usr/bin/env bash
# Runs the bombclear program the way a player starts it, headless: a fresh data directory, then one
# whose preferences file is garbage; both must start, draw and write a screenshot.
set -euo pipefail
bombclear=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

"$bombclear" --headless --data-dir "$work/fresh" --seed 5 --frames 3 --screenshot "$work/fresh.png"
[[ -s "$work/fresh.png" ]] || { echo "no screenshot from a fresh start"; exit 1; }

mkdir -p "$work/corrupt"
head -c 4096 /dev/urandom > "$work/corrupt/prefs.db"
"$bombclear" --headless --data-dir "$work/corrupt" --frames 3 --screenshot "$work/corrupt.png"
[[ -s "$work/corrupt.png" ]] || { echo "no screenshot after a corrupt preferences file"; exit 1; }
ls "$work/corrupt" | grep -q 'prefs.db.corrupt' || { echo "the corrupt preferences file was not kept aside"; exit 1; }

printf 'tap 270 480\nwait 0.2\nscreenshot %s\n' "$work/scripted.png" > "$work/script.txt"
"$bombclear" --headless --data-dir "$work/fresh" --script "$work/script.txt"
[[ -s "$work/scripted.png" ]] || { echo "the script wrote no screenshot"; exit 1; }

# Without --headless, a run that nobody could see is refused: SDL finding no display at all, or
# told to draw into memory only.
for driver in unset offscreen; do
  if [[ $driver == unset ]]; then driver_env=(-u SDL_VIDEODRIVER); else driver_env=(SDL_VIDEODRIVER=$driver); fi
  if said=$(env -u DISPLAY -u WAYLAND_DISPLAY "${driver_env[@]}" timeout 20 \
      "$bombclear" --data-dir "$work/fresh" --frames 3 2>&1 >/dev/null); then
    echo "a run without a display ($driver) did not fail"; exit 1
  fi
  grep -qF "no display (set DISPLAY, or use --headless)" <<<"$said" ||
    { echo "a run without a display ($driver) said: $said"; exit 1; }
done

printf 'key escape\nwait 0.5\nkey escape\nwait 600\n' > "$work/quit.txt"
"$bombclear" --headless --data-dir "$work/quit" --script "$work/quit.txt"
grep -q 'Application: quit requested' "$work/quit/bombclear.log" || { echo "escape twice did not quit"; exit 1; }

if "$bombclear" --frames nope 2>/dev/null; then echo "a bad argument was accepted"; exit 1; fi

# --real-time: 30 frames of 1/60 s take at least half a second (without it, a few milliseconds).
started=$(date +%s%N)
"$bombclear" --headless --real-time --data-dir "$work/fresh" --frames 31
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
(( elapsed_ms >= 500 )) || { echo "--real-time ran 30 frames in $elapsed_ms ms"; exit 1; }

# Build settings of the run's own: a file that is not a JSON object stops the start.
printf '{"Services": ' > "$work/cut-settings.json"
if said=$("$bombclear" --headless --data-dir "$work/fresh" --frames 1 --settings "$work/cut-settings.json" 2>&1); then
  echo "a settings file that is not JSON was accepted"; exit 1
fi
grep -qF -- "--settings $work/cut-settings.json: not a readable JSON object" <<<"$said" ||
  { echo "a settings file that is not JSON: $said"; exit 1; }
echo "bombclear starts, draws and plays scripts"
