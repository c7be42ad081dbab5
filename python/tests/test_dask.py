"""The package under Dask: a local cluster of two worker processes on 127.0.0.1 plays 10,000
matches through examples/dask_matches.py and gets what one process gets."""
import importlib.util
import os
import re

import kestrava
from conftest import CUP_TIE, environment, need


def test_a_local_cluster_of_two_workers_plays_what_one_process_plays(capsys):
    need("distributed")
    path = os.path.join(environment("KESTRAVA_SOURCE_DIR"), "examples", "dask_matches.py")
    spec = importlib.util.spec_from_file_location("dask_matches", path)
    example = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(example)

    columns = example.main(["--matches", "10000", "--first-seed", "1", "--workers", "2"])
    output = capsys.readouterr().out
    with capsys.disabled():
        print("\n" + output, end="")
    assert re.search(r"^cluster at tcp://127\.0\.0\.1:\d+: 2 workers, \d+ threads$", output, re.M)
    played = [(address, int(count)) for address, count in re.findall(r"^  (tcp://\S+) played (\d+)$", output, re.M)]
    assert len(played) == 2 and all(address.startswith("tcp://127.0.0.1:") and count > 0 for address, count in played)
    assert sum(count for _, count in played) == 10000

    alone = kestrava.play_many(CUP_TIE, range(1, 10001))
    assert list(columns) == list(kestrava.COLUMNS)
    for name in kestrava.COLUMNS:
        assert list(columns[name]) == list(alone[name]), name
