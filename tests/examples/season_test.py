#!/usr/bin/env python3
"""The season example (examples/season) as a user runs it: the fixture list its script makes is
the one in the folder, a double round-robin (every club once a matchday, every pairing once at
each ground); the command line program plays it the same on one thread and on every core, one
result a line in the file's order; and the league table adds up (every club 38 matches, goals
for equal goals against, three points a win and one a draw, best first).

    season_test.py KESTRAVA_CLI SOURCE_DIR"""
import collections
import csv
import io
import json
import subprocess
import sys

program, source = sys.argv[1], sys.argv[2]
folder = source + "/examples/season"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr))
    return done.stdout


made = run(sys.executable, folder + "/make_fixtures.py", folder + "/clubs.csv")
with open(folder + "/fixtures.csv", encoding="utf-8") as f:
    check(made == f.read(), "make_fixtures.py no longer makes examples/season/fixtures.csv")
fixtures = list(csv.DictReader(io.StringIO(made)))
clubs = {row["id"] for row in csv.DictReader(open(folder + "/clubs.csv", encoding="utf-8"))}
check(len(fixtures) == 380 and len(clubs) == 20, "380 matches of 20 clubs: %d of %d" % (len(fixtures), len(clubs)))
pairings = collections.Counter((m["team1_id"], m["team2_id"]) for m in fixtures)
check(set(pairings) == {(a, b) for a in clubs for b in clubs if a != b} and set(pairings.values()) == {1},
      "every club meets every other once at home and once away")
days = collections.defaultdict(list)
for m in fixtures:
    days[m["round"]] += [m["team1_id"], m["team2_id"]]
check(len(days) == 38 and all(sorted(d) == sorted(clubs) for d in days.values()), "every club plays once a matchday")

lines = run(program, "--fixtures", folder + "/fixtures.csv", "--jsonl", "--no-events", "--jobs", "1")
check(lines == run(program, "--fixtures", folder + "/fixtures.csv", "--jsonl", "--no-events"),
      "the season plays differently on every core than on one thread")
results = [json.loads(line) for line in lines.splitlines()]
check([(r["seed"], r["round"], r["team1_id"], r["team2_id"]) for r in results]
      == [(int(m["seed"]), int(m["round"]), int(m["team1_id"]), int(m["team2_id"])) for m in fixtures],
      "one result a line, in the file's order, with the file's values")
check(all("events" not in r for r in results), "--no-events leaves the events out")

table = run(sys.executable, folder + "/league_table.py", "-", folder + "/clubs.csv", stdin=lines).splitlines()
print("\n".join(table))
rows = [line.split() for line in table[1:]]
check(len(rows) == 20, "twenty rows")
numbers = [list(map(int, row[-8:])) for row in rows]  # P W D L GF GA GD Pts
check(all(p == 38 and w + d + l == 38 and gd == gf - ga and pts == 3 * w + d for p, w, d, l, gf, ga, gd, pts in numbers),
      "every row adds up")
check(sum(n[4] for n in numbers) == sum(n[5] for n in numbers) == sum(sum(r["final_score"]) for r in results),
      "goals for and against are the season's goals")
draws = sum(r["final_score"][0] == r["final_score"][1] for r in results)
check(sum(n[7] for n in numbers) == 3 * (380 - draws) + 2 * draws, "three points a win, one a draw")
check(numbers == sorted(numbers, key=lambda n: (-n[7], -n[6], -n[4])), "best first")

for message in failures:
    print("FAILED:", message, file=sys.stderr)
sys.exit(1 if failures else 0)
