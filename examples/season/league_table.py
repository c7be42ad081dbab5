#!/usr/bin/env python3
"""The league table of a season played by kestrava-cli: reads its results as JSON lines (one
match a line, --jsonl; --no-events keeps them short) and prints every club's matches, wins,
draws, losses, goals for and against, goal difference and points (three for a win, one for a
draw), best first (points, then goal difference, then goals scored, then name).

    kestrava-cli --fixtures fixtures.csv --jsonl --no-events > results.jsonl
    python3 league_table.py results.jsonl [clubs.csv]

Reads standard input when the results are "-" or not given. Club names come from clubs.csv
(columns id and name), next to this script unless named; a club it does not name is shown by
its id. A league match's result is its final score, the one handed back to the host."""
import csv
import json
import os
import sys


def read_clubs(path):
    if not os.path.exists(path):
        return {}
    with open(path, newline="", encoding="utf-8") as f:
        return {int(row["id"]): row["name"] for row in csv.DictReader(f)}


def table(lines):
    rows = {}
    for number, line in enumerate(lines, start=1):
        if not line.strip():
            continue
        try:
            match = json.loads(line)
            clubs = match["team1_id"], match["team2_id"]
            goals = match["final_score"]
        except (ValueError, KeyError, TypeError) as e:
            sys.exit("league_table.py: line %d is not a match's result (%s)" % (number, e))
        if match.get("competition") != "league":
            sys.exit("league_table.py: line %d is a cup match: a league table takes league matches" % number)
        for side in (0, 1):
            row = rows.setdefault(clubs[side], {"P": 0, "W": 0, "D": 0, "L": 0, "GF": 0, "GA": 0, "Pts": 0})
            own, other = goals[side], goals[1 - side]
            row["P"] += 1
            row["GF"] += own
            row["GA"] += other
            if own > other:
                row["W"] += 1
                row["Pts"] += 3
            elif own == other:
                row["D"] += 1
                row["Pts"] += 1
            else:
                row["L"] += 1
    return rows


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "-"
    clubs_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "clubs.csv")
    names = read_clubs(clubs_path)
    if source == "-":
        rows = table(sys.stdin)
    else:
        with open(source, encoding="utf-8") as f:
            rows = table(f)
    name = lambda club: names.get(club, str(club))
    order = sorted(rows, key=lambda c: (-rows[c]["Pts"], -(rows[c]["GF"] - rows[c]["GA"]), -rows[c]["GF"], name(c)))
    width = max([len("Club")] + [len(name(c)) for c in order])
    print("%3s  %-*s %3s %3s %3s %3s %4s %4s %4s %4s" % ("#", width, "Club", "P", "W", "D", "L", "GF", "GA", "GD", "Pts"))
    for place, club in enumerate(order, start=1):
        r = rows[club]
        print("%3d  %-*s %3d %3d %3d %3d %4d %4d %+4d %4d"
              % (place, width, name(club), r["P"], r["W"], r["D"], r["L"], r["GF"], r["GA"], r["GF"] - r["GA"], r["Pts"]))


if __name__ == "__main__":
    main()
