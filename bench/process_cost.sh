#!/usr/bin/env bash
# What one match costs as a process, measured in one run, for the three ways a host can play
# it: the desktop program's headless run (kestrava --headless), the command line program
# (kestrava-cli) and a C host through the shared library (bench/c_matches, built with the
# benchmarks, against libkestrava.so.0); and beside them a batch of 1,000 matches, and the
# installed size of each package.
#
#   bench/process_cost.sh [BUILD-DIR] [--runs N] [--root DIR] [--before PROGRAM]
#
# With --before, another build's desktop program (an earlier one) is measured beside them.
#
#  - wall time: hyperfine (Debian's package), N runs of each (default 200) in five rounds that
#    take turns, so that a machine shared with other work weighs on each alike: the median of
#    all of a command's runs, their mean and standard deviation, and the user and system time;
#  - instructions: valgrind's callgrind, the whole process from its first instruction;
#  - peak memory: the largest resident set (GNU time's %M), the median of three runs;
#  - a batch: 1,000 seeded matches (seeds 1..1000) to JSON lines on one thread and on four,
#    against the C host playing the same seeds on as many threads; its memory also split, by
#    looking at /proc every 10 ms while it runs, into the pages of the program's files and
#    libraries (shared with every other process that maps them) and its own (heap, stacks);
#  - packages: each .deb's Installed-Size in the build folder (cpack -G DEB makes them when
#    there are none); with --root, a fresh Debian 12 root (debootstrap --variant=minbase
#    bookworm DIR) is asked what each package would bring into it with its dependencies
#    (nothing is installed).
# Prints Markdown tables (docs/cost.md holds the last one) and the command line program's
# figures as shares of the C host's. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build runs=200 root="" before=""
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --root) root=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    *) build=$1; shift ;;
    esac
done
build=$(cd "$build" && pwd)
for tool in hyperfine valgrind python3 dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "process_cost: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "process_cost: GNU time (/usr/bin/time) is missing (apt-get install time)" >&2; exit 1; }
for program in kestrava kestrava-cli bench/c_matches examples/c_host; do
    [ -x "$build/$program" ] || { echo "process_cost: $build/$program is missing: build it first" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Nothing here reads or writes the real settings, and nothing looks for a display.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME" "$tmp/c_host"

# name|command
one=(
    "kestrava --headless|$build/kestrava --headless --seed 7"
    "kestrava-cli|$build/kestrava-cli --seed 7"
    "C host (libkestrava.so.0)|$build/bench/c_matches 7 1 1"
)
[ -z "$before" ] || one=("kestrava --headless, before ($before)|$before --headless --seed 7" "${one[@]}")
batch=(
    "kestrava --headless, 1 job|$build/kestrava --headless --seed 1 --matches 1000 --jsonl --jobs 1"
    "kestrava-cli, 1 job|$build/kestrava-cli --seed 1 --matches 1000 --jsonl --jobs 1"
    "C host, 1 thread|$build/bench/c_matches 1 1000 1"
    "kestrava-cli, 4 jobs|$build/kestrava-cli --seed 1 --matches 1000 --jsonl --jobs 4"
    "C host, 4 threads|$build/bench/c_matches 1 1000 4"
)

# One hyperfine measurement of a command: its JSON result in the file given.
measure() {
    local command=$1 count=$2 out=$3
    hyperfine -N --warmup $((count / 10 + 1)) --runs "$count" --output null --export-json "$out" "$command" \
        >/dev/null 2>&1 || { echo "process_cost: hyperfine failed on: $command" >&2; exit 1; }
}

# "MEDIAN|MEAN ± SD|USER|SYSTEM" in ms over the JSON results given.
summarise() {
    python3 -c 'import json, statistics, sys
runs = [json.load(open(f))["results"][0] for f in sys.argv[1:]]
times = [t * 1e3 for r in runs for t in r["times"]]
user = statistics.mean(r["user"] for r in runs) * 1e3
system = statistics.mean(r["system"] for r in runs) * 1e3
print("%.1f|%.1f ± %.1f|%.1f|%.1f" % (statistics.median(times), statistics.mean(times), statistics.stdev(times), user, system))' "$@"
}

# The same for one command measured at once.
wall() {
    measure "$1" "$2" "$tmp/h.json"
    summarise "$tmp/h.json"
}

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null $1 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# The median of three peak resident sets, in KB.
peak() {
    for _ in 1 2 3; do /usr/bin/time -f %M $1 2>&1 >/dev/null | tail -n 1; done | sort -n | sed -n 2p
}

mb() { python3 -c "print('%.1f' % ($1 / 1024))"; }

# The largest file-backed and private resident sets of a running command, in KB: "FILE ANON".
split() {
    $1 >/dev/null 2>&1 &
    local pid=$! file=0 anon=0 f a
    while kill -0 "$pid" 2>/dev/null; do
        f=$(awk '/^RssFile:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
        a=$(awk '/^RssAnon:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$f" ] && [ "$f" -gt "$file" ] && file=$f
        [ -n "$a" ] && [ "$a" -gt "$anon" ] && anon=$a
        sleep 0.01
    done
    wait "$pid" || true
    echo "$file $anon"
}
millions() { python3 -c "print('%.1f' % ($1 / 1e6))"; }

echo "## One match as a process (seed 7), $runs runs each"
echo
echo "| Process | Wall time, median (ms) | Mean ± sd (ms) | User (ms) | System (ms) | Instructions (millions) | Peak memory (MB) |"
echo "|---|---:|---:|---:|---:|---:|---:|"
declare -A time_of instructions_of peak_of
rounds=5
for round in $(seq $rounds); do
    for k in "${!one[@]}"; do
        measure "${one[$k]#*|}" $((runs / rounds)) "$tmp/one-$k-$round.json"
    done
done
for k in "${!one[@]}"; do
    name=${one[$k]%%|*} command=${one[$k]#*|}
    IFS='|' read -r median mean user system <<<"$(summarise "$tmp"/one-$k-*.json)"
    i=$(instructions "$command")
    p=$(peak "$command")
    time_of[$name]=$median instructions_of[$name]=$i peak_of[$name]=$p
    echo "| $name | $median | $mean | $user | $system | $(millions "$i") | $(mb "$p") |"
done
(cd "$tmp/c_host" && IFS='|' read -r median mean user system <<<"$(wall "$build/examples/c_host $tmp/c_host" "$runs")" &&
    echo "| examples/c_host (a matchday: five matches and a replay) | $median | $mean | $user | $system | $(millions "$(instructions "$build/examples/c_host $tmp/c_host")") | $(mb "$(peak "$build/examples/c_host $tmp/c_host")") |")
echo
cli="kestrava-cli" c="C host (libkestrava.so.0)" desktop="kestrava --headless"
python3 - "${time_of[$cli]}" "${time_of[$c]}" "${instructions_of[$cli]}" "${instructions_of[$c]}" \
    "${time_of[$desktop]}" "${instructions_of[$desktop]}" <<'PY'
import sys
t_cli, t_c, i_cli, i_c, t_d, i_d = map(float, sys.argv[1:])
print("kestrava-cli against the C host: %.2f times the median wall time, %.2f times the instructions (at most 2 asked); "
      "kestrava --headless: %.2f and %.2f times." % (t_cli / t_c, i_cli / i_c, t_d / t_c, i_d / i_c))
PY
echo

echo "## A batch: 1,000 matches (seeds 1..1000), 5 runs each"
echo
echo "| Process | Wall time, median (ms) | Per match (ms) | Peak memory (MB) | of it files and libraries (MB) | of it its own (MB) |"
echo "|---|---:|---:|---:|---:|---:|"
for entry in "${batch[@]}"; do
    name=${entry%%|*} command=${entry#*|}
    IFS='|' read -r median _ _ _ <<<"$(wall "$command" 5)"
    read -r file anon <<<"$(split "$command")"
    echo "| $name | $median | $(python3 -c "print('%.2f' % ($median / 1000))") | $(mb "$(peak "$command")") | $(mb "$file") | $(mb "$anon") |"
done
echo

echo "## Packages"
echo
if ! ls "$build"/kestrava_*.deb >/dev/null 2>&1 || ! ls "$build"/kestrava-cli_*.deb >/dev/null 2>&1; then
    (cd "$build" && cpack -G DEB >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; exit 1; }
fi
if [ -n "$root" ]; then
    echo "| Package | Installed size (KiB) | Into a fresh Debian 12 root: packages, MiB | The same without recommended packages |"
    echo "|---|---:|---:|---:|"
else
    echo "| Package | Installed size (KiB) |"
    echo "|---|---:|"
fi
# Packages and MB that apt would install into the root with the package: its answer to a
# simulated install (nothing is installed), each package's Installed-Size added up.
# A development package comes with the run-time package of its version, which no archive holds.
brings() {
    cp "$1" "$root/tmp/process_cost.deb"
    local list others=""
    if [ "$(dpkg-deb -f "$1" Package)" = kestrava-engine-dev ]; then
        cp "$build"/libkestrava[0-9]*_*.deb "$root/tmp/process_cost_runtime.deb"
        others=/tmp/process_cost_runtime.deb
    fi
    list=$(chroot "$root" apt-get -s install $2 /tmp/process_cost.deb $others 2>/dev/null | awk '/^Inst /{print $2}')
    rm -f "$root/tmp/process_cost.deb" "$root/tmp/process_cost_runtime.deb"
    local kib=0 name size
    for name in $list; do
        if [ "$name" = "$(dpkg-deb -f "$1" Package)" ]; then
            size=$(dpkg-deb -f "$1" Installed-Size)
        elif [ -n "$others" ] && [ "$name" = "$(dpkg-deb -f "$build"/libkestrava[0-9]*_*.deb Package)" ]; then
            size=$(dpkg-deb -f "$build"/libkestrava[0-9]*_*.deb Installed-Size)
        else
            size=$(chroot "$root" apt-cache show --no-all-versions "$name" 2>/dev/null | awk '/^Installed-Size:/{print $2; exit}')
        fi
        kib=$((kib + ${size:-0}))
    done
    echo "$(echo "$list" | grep -c .), $(python3 -c "print('%.1f' % ($kib / 1024))")"
}
for deb in "$build"/kestrava_*.deb "$build"/kestrava-cli_*.deb "$build"/libkestrava[0-9]*_*.deb "$build"/kestrava-engine-dev_*.deb; do
    line="| $(dpkg-deb -f "$deb" Package) | $(dpkg-deb -f "$deb" Installed-Size) |"
    [ -n "$root" ] && line+=" $(brings "$deb" "") | $(brings "$deb" --no-install-recommends) |"
    echo "$line"
done
