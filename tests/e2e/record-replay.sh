#!/usr/bin/env bash
# A round played into --record, then the recording played with --script into a fresh data
# directory: the replay ends on the same picture, pixel for pixel, with the same stored
# preferences, row for row. A run killed mid-game leaves what it had recorded.
set -euo pipefail
bombclear=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
cd "$work"

# The player: through the guide's two pages to the list, into Easy (8 columns of 10 rows, cells
# about 50 px apart from (93, 204)), a dig, a right-click flag, a pan, a Ctrl + wheel zoom, a
# long press, a middle-click chord and the keyboard; then every cell dug in turn until a mine
# ends the round (quickly enough that no revive is offered).
{
  printf 'wait 0.5\ntap 270 790\nwait 0.5\ntap 270 790\nwait 0.5\ntap 200 210\nwait 0.5\n'
  printf 'tap 245 456\nwait 0.3\nclick 93 204 right\ndrag 100 600 180 560 0.3\n'
  printf 'keydown ctrl ; wheel 300 400 2 ; keyup ctrl\npress 345 355\nwait 0.7\nrelease\n'
  printf 'click 345 456 middle\nkey right\nkey down\ntext "a \\"b\\"; c"\nwait 0.2\n'
  printf 'keydown ctrl ; wheel 300 400 -4 ; keyup ctrl\n'
  for row in 0 1 2 3 4 5 6 7 8 9; do
    for col in 0 1 2 3 4 5 6 7; do printf 'tap %d %d\n' $((93 + 50 * col)) $((204 + 50 * row)); done
  done
  printf 'wait 2.5\n'
} > player.txt

"$bombclear" --headless --data-dir played --seed 11 --script player.txt --record rec.txt --screenshot played.png
[[ -s rec.txt && ! -e rec.txt.part ]] || { echo "no recording, or its temporary file was left"; exit 1; }
head -3 rec.txt | diff - <(printf '# bombclear recording: replay with --script\n# seed 11\n# window 540x960\n') ||
  { echo "the recording does not begin with its seed and window"; exit 1; }
for step in 'buttondown 93 204 right' 'buttonup 345 456 middle' 'wheel 300 400 2' 'keydown right' \
            'text "a \"b\"; c"'; do
  grep -qF "$step" rec.txt || { echo "the recording lacks \"$step\""; exit 1; }
done

# The replay takes its seed and window from the recording.
"$bombclear" --headless --data-dir replayed --script rec.txt --screenshot replayed.png
cmp played.png replayed.png || { echo "the replay ended on another picture"; exit 1; }
# The game centre's state (PEL_*) holds a random session id and the clock's times: no replay
# repeats those.
dump() { sqlite3 "$1/prefs.db" "SELECT key, type, quote(value) FROM prefs WHERE key NOT LIKE 'PEL_%' ORDER BY key"; }
[[ -n "$(dump played)" ]] || { echo "the round stored nothing"; exit 1; }
diff <(dump played) <(dump replayed) || { echo "the replay stored other preferences"; exit 1; }
grep -q "摸到炸弹" played/bombclear.log || { echo "the recorded round did not end"; exit 1; }

# A recording made in another window size replays in that size, and a resize of the window during
# the game comes again at the same moment: the last picture is the same only then.
# The player also resizes the window twice; the replay does too, at the same moments.
printf 'wait 0.5\ntap 240 700\nresize 600 700\nwait 0.5\ntap 300 620\nwait 0.5\nresize 420 840\n' > small.txt
printf 'wait 0.3\nclick 100 200 right\nwait 0.3\n' >> small.txt
"$bombclear" --headless --data-dir small --window 480x800 --script small.txt --record small-rec.txt \
  --screenshot small.png
sed -n 3p small-rec.txt | grep -qx '# window 480x800' || { echo "the recording names another window"; exit 1; }
for step in 'resize 600 700' 'resize 420 840'; do
  grep -qx "$step" small-rec.txt || { echo "the recording lacks \"$step\""; exit 1; }
done
"$bombclear" --headless --data-dir small-replayed --script small-rec.txt --screenshot small-replayed.png
cmp small.png small-replayed.png || { echo "the replay did not take the recorded window size"; exit 1; }

# Killed mid-game, the run leaves the frames it recorded in rec2.txt.part.
printf 'wait 0.2\ntap 100 100\nwait 3000\n' > long.txt
"$bombclear" --headless --data-dir killed --script long.txt --record rec2.txt & pid=$!
for _ in $(seq 100); do grep -qs 'buttonup 100 100 left' rec2.txt.part && break; sleep 0.1; done
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
[[ ! -e rec2.txt ]] || { echo "a killed run renamed its recording into place"; exit 1; }
grep -qF 'buttonup 100 100 left' rec2.txt.part || { echo "a killed run lost what it had recorded"; exit 1; }
# A recording already in the file stays there while the new one is made, and is replaced only
# when the new one is complete.
printf '# an earlier recording\n' > rec3.txt
"$bombclear" --headless --data-dir kept --script long.txt --record rec3.txt & pid=$!
for _ in $(seq 100); do grep -qs 'buttonup 100 100 left' rec3.txt.part && break; sleep 0.1; done
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
[[ "$(cat rec3.txt)" == '# an earlier recording' ]] || { echo "a killed run touched the earlier recording"; exit 1; }
"$bombclear" --headless --data-dir kept2 --script small.txt --record rec3.txt
grep -qx 'resize 600 700' rec3.txt || { echo "a finished run did not replace the earlier recording"; exit 1; }
echo "a recorded round replays to the same picture and the same stored preferences"
