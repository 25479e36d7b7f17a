#!/usr/bin/env bash
# Kills a saving child at random moments ROUNDS times (default 1000); every time the settings
# file must stay whole. The normal test run does a shorter round of the same test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DSTILLO_BUILD_TESTS=ON
STILLO_KILL_ROUNDS=${1:-1000} build/bin/test_app --gtest_filter='SettingsUnderKill.*'
