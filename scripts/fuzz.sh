#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang with ASan and UBSan, in build-fuzz/, apart from
# the normal build) and runs them all side by side for SECONDS each (default 60). Each starts
# from the shipped files it reads and the regression inputs in tests/fuzz_regressions/NAME;
# inputs that reach new code collect in build-fuzz/corpus/NAME. A crash is kept in
# build-fuzz/crashes and fails the run: copy it into tests/fuzz_regressions/NAME once mended.
# Prints each target's executions and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD
out=build-fuzz
targets=(plist_reader sheet_document level_load settings_file string_tables harness_script)

[ -d build/assets/levels ] || scripts/build.sh -DSTILLO_BUILD_TESTS=OFF  # the seeds are the built resources
generator=()
[ -f "$out/CMakeCache.txt" ] || generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B "$out" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTILLO_FUZZ=ON \
  -DSTILLO_BUILD_TESTS=OFF -DSTILLO_BUILD_CONTENT=OFF -DSTILLO_ASSETS_DIR="$root/build/assets" >/dev/null
cmake --build "$out" -j"${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

seeds() {  # the shipped files a target starts from
  case $1 in
    plist_reader) ls build/assets/levels/*.pkps build/assets/images/*.prvs ;;
    sheet_document) ls build/assets/images/*.prvs ;;
    level_load) ls build/assets/levels/*.pkps tests/loader/hostile/*.pkps ;;
    string_tables) ls build/assets/language*.xml ;;
    *) ls fuzz/seeds/"$1"/* ;;
  esac
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$out/crashes" "$out/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/seeds/$t" "tests/fuzz_regressions/$t"
  seeds "$t" | xargs -I{} cp -u {} "$out/seeds/$t/"
  "$out/bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" "$out/seeds/$t" "tests/fuzz_regressions/$t" \
    >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-16s %12s %8s %8s  %s\n' target executions cov features result
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result="FAILED (see $out/logs/$t.log)"; failed=1; fi
  log=$out/logs/$t.log
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  last=$(grep -E '#[0-9]+.*cov: ' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*$' || echo 0)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*$' || echo 0)
  printf '%-16s %12s %8s %8s  %s\n' "$t" "$runs" "$cov" "$ft" "$result"
done
exit $failed
