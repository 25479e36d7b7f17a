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

# The first prison's solution: a picture halfway through its first turn, and the result
# screen one frame before the solution quits on it.
solution=content/solutions/Stillo_Lvl_W01_001.script
if [ ! -f "$solution" ]; then
  echo "screenshots: $solution does not exist: made docs/main-menu.png only" >&2
  exit 0
fi
turn=$(awk '!/^#/ && $2 == "rotate" { print $1 + int($4 / 2); exit }' "$solution")
quit=$(awk '!/^#/ && $2 == "quit" { print $1; exit }' "$solution")
{ cat "$solution"; printf '\n%s screenshot %s\n%s quit\n' "$turn" "$docs/level.png" "$((turn + 1))"; } > "$work/level.script"
shoot "$work/level.script"
{ cat "$solution"; printf '\n%s screenshot %s\n' "$((quit - 1))" "$docs/result.png"; } > "$work/result.script"
shoot "$work/result.script"
echo "screenshots: docs/main-menu.png, docs/level.png, docs/result.png"
