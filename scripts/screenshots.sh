#!/usr/bin/env bash
# Makes the README's pictures in docs/ through the harness (the 320 x 480 content at one
# pixel a point): the main menu, the first prison in mid-turn, and the result screen that
# prison's solution ends on. Run it again after the art changes and commit docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
harness=build/bin/stillo2-harness
docs=$PWD/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$docs"

shoot() {  # SCRIPT: runs it; the harness must reach its quit
  "$harness" --script "$1" > "$work/console.txt" 2>&1 || {
    cat "$work/console.txt" >&2
    echo "screenshots: $1 did not reach its end" >&2
    exit 1
  }
}

# The main menu once start-up has turned it in.
printf '400 screenshot %s\n401 quit\n' "$docs/main-menu.png" > "$work/menu.script"
shoot "$work/menu.script"

# The first prison in mid-turn: its tip closed with OK, the cell turned 35 of 70 degrees.
printf '420 start 1 1\n820 tap 160 310\n860 rotate 70 60\n890 screenshot %s\n891 quit\n' "$docs/level.png" > "$work/level.script"
shoot "$work/level.script"

# The result screen, one frame before the first prison's solution quits on it.
solution=content/solutions/Stillo_Lvl_W01_001.script
if [ ! -f "$solution" ]; then
  echo "screenshots: $solution does not exist yet: made docs/main-menu.png and docs/level.png only" >&2
  exit 0
fi
quit=$(awk '!/^#/ && $2 == "quit" { print $1; exit }' "$solution")
{ cat "$solution"; printf '\n%s screenshot %s\n' "$((quit - 1))" "$docs/result.png"; } > "$work/result.script"
shoot "$work/result.script"
echo "screenshots: docs/main-menu.png, docs/level.png, docs/result.png"
