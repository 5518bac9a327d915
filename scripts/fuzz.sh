#!/usr/bin/env bash
# Runs the libFuzzer targets (built by `make fuzz` into build/fuzz) for FUZZ_SECONDS in all
# (default 60): a tenth for zorvex.ini's reader (fuzz-config, seeds in fuzz/config-corpus, its
# words in fuzz/config.dict), a tenth for zorvex-check's PE reader (fuzz-pe, seeds in
# fuzz/pe-corpus), the rest split between the two plug-in builds (seeds in fuzz/corpus). What a
# run finds is kept in build/fuzz/corpus-<target>; a failing input is saved in build/fuzz/crashes,
# and the run fails.
# Copy such an input into fuzz/regressions (fuzz/config-regressions for zorvex.ini's reader,
# fuzz/pe-regressions for the PE reader) and fix the fault, so the ordinary tests keep playing it.
# For each plug-in build the log ends with the edges of hud/ and settings/ that the corpus now
# reaches, as libFuzzer counts them (-print_coverage over the corpus, in
# build/fuzz/coverage-<target>.log).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 2)); then
    echo "fuzz: FUZZ_SECONDS must be a whole number of seconds, at least 2 (got '$seconds')" >&2
    exit 2
fi
config_seconds=$((seconds / 10 > 0 ? seconds / 10 : 1))
pe_seconds=$config_seconds
rest=$((seconds - config_seconds - pe_seconds))
per_plugin=$((rest / 2 > 0 ? rest / 2 : 1))
# Absolute paths: the stand-in runs the plug-in's callbacks in the game folder, which is the
# current folder when an input crashes or times out there and libFuzzer writes it out.
root=$PWD
build=$root/build/fuzz
mkdir -p "$build/crashes"

status=0
summary=()
for target in fuzz-zorvex fuzz-zorvex-lite fuzz-config fuzz-pe; do
    per_target=$per_plugin seeds=$root/fuzz/corpus dict=()
    [[ $target == fuzz-config ]] && per_target=$config_seconds seeds=$root/fuzz/config-corpus \
        dict=(-dict="$root/fuzz/config.dict")
    [[ $target == fuzz-pe ]] && per_target=$pe_seconds seeds=$root/fuzz/pe-corpus
    binary=$build/bin/$target
    if [[ ! -x $binary ]]; then
        echo "fuzz: $binary is missing; run 'make fuzz'" >&2
        exit 2
    fi
    corpus=$build/corpus-$target
    mkdir -p "$corpus"
    log=$build/$target.log
    echo "fuzz: $target for ${per_target} s (log: $log)"
    # No leak check after each input: every input loads a fresh plug-in, whose host object is
    # never freed by design, so libFuzzer would scan the whole heap after every input (four
    # fifths of the run's time). LeakSanitizer still checks the whole run when it ends.
    if ! "$binary" "$corpus" "$seeds" "${dict[@]}" -max_total_time="$per_target" -timeout=2 \
        -detect_leaks=0 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" \
        >"$log" 2>&1; then
        status=1
        echo "fuzz: $target FAILED; the input is in $build/crashes:" >&2
        grep -E '^fuzz:|^  step|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    summary+=("$(printf '%-18s %10s runs   %s   corpus %s inputs' "$target" "${runs:-?}" \
        "${coverage:-cov: ?}" "$(find "$corpus" -type f | wc -l)")")
    if [[ $target == fuzz-zorvex || $target == fuzz-zorvex-lite ]]; then
        # Every input once more, then each function's edges: covered of all, by folder.
        covered=$build/coverage-$target.log
        "$binary" -runs=0 -print_coverage=1 -detect_leaks=0 -rss_limit_mb=4096 "$corpus" "$seeds" \
            >"$covered" 2>&1 || true
        for folder in hud settings; do
            summary+=("$(awk -v path="$root/$folder/" -v name="$folder/" -v target="$target" '
                /^(COVERED|UNCOVERED)_FUNC: / && index($NF, path) == 1 {
                    split($5, edges, "/"); covered += edges[1]; all += edges[2] }
                END { printf "%-18s %-9s %5d of %5d edges reached (%.1f%%)\n", target, name,
                      covered, all, all ? 100 * covered / all : 0 }' "$covered")")
        done
    fi
done

echo
printf '%s\n' "${summary[@]}"
exit $status
