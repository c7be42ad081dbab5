#!/usr/bin/env python3
"""Many matches across a Dask cluster, with the kestrava Python package.

    python3 examples/dask_matches.py [--scheduler ADDRESS] [--matches N] [--first-seed S]
                                     [--workers N] [--chunk N] [--compare]

Plays the README's cup tie for seeds S .. S+N-1 (default 1 .. 10000) and prints how the cup was
won. The seeds go out in chunks (default 500 matches), one task each: every task is
kestrava.play_many on one worker thread, so a worker plays as many chunks at once as it has
threads, and the columns come back in seed order, the same as one process gives.

Without --scheduler it starts a local cluster of --workers worker processes (default 2) on
127.0.0.1 sharing this machine's cores; with --scheduler tcp://HOST:8786 it uses a cluster already
running there (docs/hosts.md says how to start one). --compare also plays the seeds in this
process and says whether the two are the same (exit status 1 if not)."""
import argparse
import collections
import os
import sys
import time

import kestrava

CUP_TIE = kestrava.HostValues(competition=kestrava.Competition.CUP, team1_id=3, team2_id=5)


def join(parts):
    """One set of columns from the chunks' columns, in order (NumPy arrays or lists, as the
    workers returned them)."""
    columns = {}
    for name in kestrava.COLUMNS:
        pieces = [part[name] for part in parts]
        if pieces and hasattr(pieces[0], "dtype"):
            import numpy
            columns[name] = numpy.concatenate(pieces)
        else:
            columns[name] = [value for piece in pieces for value in piece]
    return columns


def play_on_cluster(client, values, seeds, chunk=500):
    """Plays one match per seed across the client's cluster: the columns in seed order, and how
    many matches each worker played."""
    seeds = list(seeds)
    per_seed = not isinstance(values, kestrava.HostValues)
    futures = []
    for start in range(0, len(seeds), chunk):
        part = values[start:start + chunk] if per_seed else values
        # jobs=1: the worker's own threads play the chunks side by side.
        futures.append(client.submit(kestrava.play_many, part, seeds[start:start + chunk], jobs=1, pure=False))
    parts = client.gather(futures)
    where = client.who_has(futures)
    played = collections.Counter()
    for future, part in zip(futures, parts):
        for worker in where.get(future.key, ())[:1]:
            played[worker] += len(part["seed"])
    return join(parts), played


def summary(columns):
    winners = collections.Counter(int(w) for w in columns["winner"])
    ended = collections.Counter(kestrava.EndedBy(int(e)).key for e in columns["ended_by"])
    return "team 1 went through %d times, team 2 %d times; %s" % (
        winners[1], winners[2], ", ".join("%s %d" % item for item in sorted(ended.items())))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scheduler", help="a running cluster's scheduler, tcp://HOST:8786")
    parser.add_argument("--matches", type=int, default=10000)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--chunk", type=int, default=500, help="matches per task")
    parser.add_argument("--compare", action="store_true", help="also play the seeds in this process")
    options = parser.parse_args(argv)
    from distributed import Client, LocalCluster

    seeds = range(options.first_seed, options.first_seed + options.matches)
    cluster = None
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=max(1, cores // options.workers),
                               processes=True, host="127.0.0.1", dashboard_address=None)
        client = Client(cluster)
    try:
        workers = client.scheduler_info()["workers"]
        print("cluster at %s: %d workers, %d threads" % (client.scheduler.address, len(workers),
                                                        sum(w["nthreads"] for w in workers.values())))
        start = time.perf_counter()
        columns, played = play_on_cluster(client, CUP_TIE, seeds, options.chunk)
        seconds = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    print("%d matches in %.1f s (%.0f a second)" % (len(columns["seed"]), seconds, len(columns["seed"]) / seconds))
    for worker, count in sorted(played.items()):
        print("  %s played %d" % (worker, count))
    print(summary(columns))
    if options.compare:
        start = time.perf_counter()
        alone = kestrava.play_many(CUP_TIE, seeds)
        same = all(list(alone[name]) == list(columns[name]) for name in kestrava.COLUMNS)
        print("one process: %.1f s; the same results: %s" % (time.perf_counter() - start, "yes" if same else "NO"))
        if not same:
            sys.exit(1)
    return columns


if __name__ == "__main__":
    main()
