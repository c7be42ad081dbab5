#!/usr/bin/env python3
"""What a table of many matches costs through the package: plays the README's cup tie for seeds
1..N with kestrava.play_many into a pandas DataFrame and prints the wall and CPU time, the
process's peak memory, and the frame's own size.

    python3 python/bench/many_matches.py [--matches 100000] [--jobs N] [--lists]

(in an environment with the kestrava wheel, NumPy and pandas; --lists builds the frame from the
lists play_many returns without NumPy). docs/cost.md has the figures."""
import argparse
import os
import resource
import time

import pandas

import kestrava
from kestrava import many


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--matches", type=int, default=100000)
    parser.add_argument("--jobs", type=int, default=None)
    parser.add_argument("--lists", action="store_true", help="without NumPy: play_many returns lists")
    options = parser.parse_args()
    if options.lists:
        many._numpy = lambda: None
    values = kestrava.HostValues(competition=kestrava.Competition.CUP, team1_id=3, team2_id=5)
    before = peak_mb()
    wall, cpu = time.perf_counter(), time.process_time()
    frame = pandas.DataFrame(kestrava.play_many(values, range(1, options.matches + 1), jobs=options.jobs))
    wall, cpu = time.perf_counter() - wall, time.process_time() - cpu
    jobs = options.jobs or len(os.sched_getaffinity(0))
    print("%d matches on %d threads into a %d x %d DataFrame%s: %.2f s (%.0f matches a second), CPU %.1f s "
          "(%.2f ms a match)" % (len(frame), jobs, len(frame), len(frame.columns), " from lists" if options.lists
                                 else "", wall, len(frame) / wall, cpu, 1000 * cpu / len(frame)))
    print("peak memory %.0f MB (%.0f MB before playing); the frame holds %.1f MB" % (
        peak_mb(), before, frame.memory_usage(deep=True).sum() / 1e6))
    print("team 1 went through %d times, team 2 %d times" % ((frame.winner == 1).sum(), (frame.winner == 2).sum()))


if __name__ == "__main__":
    main()
