#!/usr/bin/env bash
# kestrava-cli.exe under wine against the Linux kestrava-cli, byte for byte:
#   check_cli.sh LINUX_CLI WINE_RUN KESTRAVA_CLI_EXE WORKDIR SOURCE_DIR
# Each flow is played by both programs in WORKDIR with a tick log, a saved match file and
# the results on standard output (text, --json or --jsonl); the three must be the same bytes.
# Then each saved file is played again by both (--replay), and a match file with the host's
# squads; many matches; an option only the Linux program has is refused with exit code 2, and
# a bad value is told in the Linux program's words.
set -euo pipefail
linux=$1 wine_run=$2 exe=$3 dir=$4 source=$5
mkdir -p "$dir"
cd "$dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same() {  # same NAME FILE_A FILE_B
    if cmp -s "$2" "$3"; then return 0; fi
    fail "$1: $2 and $3 differ"; cmp "$2" "$3" | head -2 || true
}
# name, then the options of both programs' runs.
flows=(
    "league|--seed 7 --json"
    "league_text|--seed 1000 --round 12 --team1-id 3 --team2-id 5 --user-club 5"
    "cup_extra_time|--seed 3 --cup --round 16 --team1-id 3 --team2-id 5 --json"
    "cup_text|--seed 3 --cup --round 16 --team1-id 3 --team2-id 5"
    "closed_early|--seed 41 --close-at 30 --provider random --jsonl"
    "cup_closed|--seed 22 --cup --close-at 100 --provider random --json"
    "not_watched|--seed 333 --not-watched --provider random --json"
    "tactics|--seed 11 --tactic1 storm --tactic2 fortress --user-team 1 --json --no-events"
)
n=0
for flow in "${flows[@]}"; do
    name=${flow%%|*}
    read -r -a options <<<"${flow#*|}"
    "$linux" "${options[@]}" --trace "$name.linux.trace" --save-match "$name.linux.kmatch" >"$name.linux.out"
    "$wine_run" "$exe" "${options[@]}" --trace "$name.windows.trace" --save-match "$name.windows.kmatch" \
        >"$name.windows.out"
    same "$name" "$name.linux.trace" "$name.windows.trace"
    same "$name" "$name.linux.kmatch" "$name.windows.kmatch"
    same "$name" "$name.linux.out" "$name.windows.out"
    n=$((n + 1))
done
# Many matches, one after another on Windows and on threads on Linux: the same lines.
for many in "--seed 5 --matches 6" "--seed 5 --matches 4 --cup --close-at 100 --provider random --jobs 3" \
            "--seed 70 --matches 5 --json" "--seed 9 --matches 3 --jsonl --no-events"; do
    read -r -a options <<<"$many"
    "$linux" "${options[@]}" >many.linux.out
    "$wine_run" "$exe" "${options[@]}" >many.windows.out
    same "$many" many.linux.out many.windows.out
    n=$((n + 1))
done
# Played again from the file: the file's values, a match file's user actions and squads. The
# squads come from a squads file that only the Linux program reads, into a match file both play.
cp "$source/windows/cup_substitutions_tactics.kmatch" actions.kmatch
"$linux" --squads "$source/examples/squads/strong_against_weak.json" --seed 9 --user-team 2 \
    --save-match squads.kmatch >/dev/null
for file in cup_extra_time.linux.kmatch closed_early.linux.kmatch actions.kmatch squads.kmatch; do
    for form in --json ""; do
        "$linux" --replay "$file" $form --trace replay.linux.trace >replay.linux.out
        "$wine_run" "$exe" "$file" $form --trace replay.windows.trace >replay.windows.out
        same "replay of $file $form" replay.linux.trace replay.windows.trace
        same "replay of $file $form" replay.linux.out replay.windows.out
        n=$((n + 1))
    done
done
# Standard output for the match file (with the results after it), standard input for the one
# played.
"$linux" --seed 5 --save-match - >stdout.linux.kmatch
"$wine_run" "$exe" --seed 5 --save-match - >stdout.windows.kmatch
same "--save-match -" stdout.linux.kmatch stdout.windows.kmatch
"$wine_run" "$exe" --replay - --jsonl <closed_early.linux.kmatch >stdin.windows.out
"$linux" --replay - --jsonl <closed_early.linux.kmatch >stdin.linux.out
same "--replay -" stdin.linux.out stdin.windows.out
# Ctrl-C (wine hands a SIGINT to the program as Ctrl-C) closes the match playing as the user
# would: the matches played so far are printed as a whole JSON document, and the program ends
# with the status of a program ended by Ctrl-C (STATUS_CONTROL_C_EXIT, 58 as a Unix status).
"$wine_run" "$exe" --seed 1 --matches 1000000 --json >stopped.out 2>stopped.err &
program=$!
for _ in $(seq 200); do [ "$(wc -l <stopped.out)" -ge 20 ] && break; sleep 0.1; done
kill -INT "$program"
status=0
wait "$program" || status=$?
[ "$status" = 58 ] || fail "Ctrl-C: exit code $status, not 58"
python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
assert len(d["matches"]) == d["summary"]["matches"] >= 10, "the matches and the summary disagree"
print("  Ctrl-C after", len(d["matches"]), "matches: a whole JSON document")' stopped.out || fail "Ctrl-C: the JSON is not whole"
# What the Windows program does not have, and bad values, in the Linux program's words.
for refused in "--fixtures f.csv" "--record m.gif" "--squads s.json" "--zoom 2" "--seed x" \
               "--tactic1 stormm" "--json --jsonl" "--close-at 5 --not-watched" "--replay actions.kmatch --seed 1"; do
    read -r -a options <<<"$refused"
    status=0
    "$wine_run" "$exe" "${options[@]}" >refused.out 2>refused.err || status=$?
    [ "$status" = 2 ] || fail "$refused: exit code $status, not 2"
    [ -s refused.err ] || fail "$refused: no message"
    echo "  $refused -> $(head -1 refused.err)"
done
# A line with two faults is told the first one in the order the line is checked (the seed's
# before the tactic's), as on Linux.
for bad in "--seed x" "--matches 0" "--matches 3 --trace t.csv" "--seed 9223372036854775807 --matches 2" \
           "--tactic1 stormm" "--tactic1 stormm --seed x" "--json --jsonl" "--close-at 5 --not-watched" \
           "--replay actions.kmatch --seed 1" "--trace same.csv --save-match same.csv" "--help"; do
    read -r -a options <<<"$bad"
    "$linux" "${options[@]}" 2>bad.linux.err >/dev/null || true
    "$wine_run" "$exe" "${options[@]}" 2>bad.windows.err >/dev/null || true
    head -1 bad.linux.err >bad.linux.first
    head -1 bad.windows.err >bad.windows.first
    same "the message for $bad" bad.linux.first bad.windows.first
done
[ $failures = 0 ] || { echo "$failures of the comparisons failed"; exit 1; }
echo "ok: $n flows byte for byte the Linux kestrava-cli's (tick log, match file, results)"
