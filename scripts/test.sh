#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the whole test suite twice:
# once in the normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer;
# between the two it makes the Debian package and has lintian check it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

scripts/build.sh -DSTILLO_BUILD_TESTS=ON
(cd build && ctest --output-on-failure -j"$jobs")
scripts/package.sh  # the Debian package, checked by lintian

BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/build.sh -DSTILLO_BUILD_TESTS=ON -DSTILLO_SANITIZE=ON \
  -DSTILLO_BUILD_CONTENT=OFF -DSTILLO_ASSETS_DIR="$PWD/build/assets"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$jobs")

scripts/fuzz.sh "${FUZZ_SECONDS:-15}"
