#!/usr/bin/env bash
# The installed game on a real X display (Xvfb): it starts from its desktop entry's command
# line, comes back at the window size it was left at, and suspends when another window takes
# the focus. Installs into a temporary prefix from build/ (scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cmake --install build --prefix "$work/prefix" > /dev/null

display=:$((90 + RANDOM % 900))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
sleep 1
export DISPLAY=$display XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy PATH=$work/prefix/bin:$PATH
command=$(sed -n 's/^Exec=//p' "$work"/prefix/share/applications/*.desktop)

game_window() {
  for _ in $(seq 100); do
    xdotool search --name '^Stillo! 2$' 2>/dev/null | head -1 && return 0
    sleep 0.1
  done
  echo "no game window" >&2
  return 1
}
stop_game() { kill -TERM "$1" && wait "$1"; }

$command > "$work/first.txt" &
game=$!
window=$(game_window)
sleep 1
xdotool windowsize "$window" 420 630
sleep 1
xmessage -name other "another window" &
other=$!
sleep 1
xdotool windowfocus "$window"
sleep 0.5
xdotool windowfocus "$(xdotool search --name other | head -1)"
sleep 0.5
stop_game $game
kill $other
grep -q "AUDIO STOP - ALL CHANNELS" "$work/first.txt" || { echo "FAIL: losing the focus did not suspend" >&2; exit 1; }
echo "suspended when another window took the focus"
cat "$XDG_DATA_HOME/stillo2/window.json"

$command > "$work/second.txt" &
game=$!
window=$(game_window)
sleep 1
size=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
stop_game $game
[ "$size" = "420x630" ] || { echo "FAIL: the window came back at $size, not 420x630" >&2; exit 1; }
echo "the second start came back at $size"
