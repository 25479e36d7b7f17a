#!/usr/bin/env bash
# Builds the game and makes its Debian package, build/packages/stillo2_<version>_<arch>.deb,
# with CPack; then lintian checks it (any error fails). Install it with: apt install ./FILE.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
rm -rf build/packages
cpack --config build/CPackConfig.cmake -B build/packages > build/packages.log || { cat build/packages.log; exit 1; }
rm -rf build/packages/_CPack_Packages
deb=$(ls build/packages/*.deb)
# lintian's exit status counts only errors: warnings and notes are printed, not failed.
lintian --fail-on error "$deb"
echo "$deb"
