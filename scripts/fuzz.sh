#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, libFuzzer) and runs each for SECONDS (default 60), as many at once as there are
# cores. Prints each target's executions and coverage; fails on any finding, whose input is
# kept in _build-sanitize/fuzz-findings/. An input that takes longer than UNIT_SECONDS (default
# 10, with the sanitizers' slowness counted) is a finding too: a picture or a project that
# stalls the tool or a player for that long under the sanitizers is one a user waits for.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#   UNIT_SECONDS=5 scripts/fuzz.sh 600 picture
#
# Names after SECONDS run only those targets (and build only them), for example
# `scripts/fuzz.sh 600 readme musiclist`; without names every target runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
unit_seconds="${UNIT_SECONDS:-10}"
all=(inistore projectfile container stub picture exif showsettings readme musiclist)
targets=("${all[@]}")
if [ "$#" -gt 1 ]; then
  targets=("${@:2}")
  for t in "${targets[@]}"; do
    if [[ " ${all[*]} " != *" $t "* ]]; then
      echo "fuzz.sh: no fuzz target $t; there are: ${all[*]}" >&2
      exit 2
    fi
  done
fi

bash scripts/sanitize-build.sh "${targets[@]/#/fuzz_}"
source scripts/sanitize-env.sh

build=_build-sanitize
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
run() {
  local t="$1"
  mkdir -p "$build/fuzz-corpus/$t"
  # The first folder gathers what the run finds; the seeds stay as committed.
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout="$unit_seconds" \
    -report_slow_units="$(((unit_seconds + 1) / 2))" -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t-" \
    "$build/fuzz-corpus/$t" "tests/fuzz/seeds/$t" >"$build/fuzz-logs/$t.log" 2>&1
}

jobs_at_once="$(nproc)"
declare -A status
pids=()
names=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=("$!")
  names+=("$t")
  if [ "${#pids[@]}" -ge "$jobs_at_once" ]; then
    wait "${pids[0]}" && status[${names[0]}]=0 || status[${names[0]}]=$?
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" && status[${names[$i]}]=0 || status[${names[$i]}]=$?
done

failed=0
printf '%-14s %12s %8s %8s  %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  log="$build/fuzz-logs/$t.log"
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{print $2}')"
  if [ "${status[$t]}" -eq 0 ]; then
    result=ok
  else
    result="FINDING (exit ${status[$t]}, see $log)"
    failed=1
  fi
  printf '%-14s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
if [ "$failed" -ne 0 ]; then
  for t in "${targets[@]}"; do
    if [ "${status[$t]}" -ne 0 ]; then
      echo "---- $t"
      tail -40 "$build/fuzz-logs/$t.log"
    fi
  done
  exit 1
fi
