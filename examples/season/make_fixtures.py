#!/usr/bin/env python3
"""A season's fixture list for kestrava-cli --fixtures: a double round-robin of the clubs in
clubs.csv (20 clubs: 38 matchdays of 10 matches, 380 in all), made with the circle method: one
club stays put while the others turn one place a matchday, so every club meets every other
once in each half of the season, at home in one half and away in the other, and no club plays
more than two matchdays running at home or away except across the two halves' turn.

    python3 make_fixtures.py [clubs.csv] > fixtures.csv

Each match gets the seed SEASON_SEED + its number (1..380), so the season plays the same on
every run, and its matchday as the round; team 1 is the home club."""
import csv
import sys

SEASON_SEED = 2026000


def round_robin(clubs):
    """The matchdays of one half: lists of (home, away) pairs."""
    clubs = list(clubs)
    if len(clubs) % 2:
        clubs.append(None)  # a bye
    n = len(clubs)
    days = []
    for day in range(n - 1):
        pairs = []
        for i in range(n // 2):
            a, b = clubs[i], clubs[n - 1 - i]
            if a is None or b is None:
                continue
            # The club that stays put alternates; the others take turns by their place.
            home_first = (day % 2 == 0) if i == 0 else (i % 2 == 1)
            pairs.append((a, b) if home_first else (b, a))
        days.append(pairs)
        clubs = [clubs[0]] + [clubs[-1]] + clubs[1:-1]  # everybody but the first moves on
    return days


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else __file__.rsplit("/", 1)[0] + "/clubs.csv"
    with open(path, newline="", encoding="utf-8") as f:
        ids = [int(row["id"]) for row in csv.DictReader(f)]
    first = round_robin(ids)
    second = [[(away, home) for home, away in day] for day in first]
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["seed", "round", "team1_id", "team2_id"])
    number = 0
    for matchday, pairs in enumerate(first + second, start=1):
        for home, away in pairs:
            number += 1
            out.writerow([SEASON_SEED + number, matchday, home, away])


if __name__ == "__main__":
    main()
