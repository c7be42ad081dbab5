#!/usr/bin/env python3
"""The squads file's JSON Schema against the example squads (each must pass) and against
documents the program refuses (each must fail): the schema and the reader say the same."""
import copy
import json
import pathlib
import sys

import jsonschema

root = pathlib.Path(sys.argv[1])
schema = json.loads((root / "docs" / "squads.schema.json").read_text(encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

examples = sorted((root / "examples" / "squads").glob("*.json"))
assert len(examples) >= 2, "examples/squads holds the example squads"
failed = False
for path in examples:
    errors = list(validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))))
    for e in errors:
        print(f"{path.name}: {e.message}")
        failed = True

good = json.loads((root / "examples" / "squads" / "strong_against_weak.json").read_text(encoding="utf-8"))


def changed(change):
    doc = copy.deepcopy(good)
    change(doc)
    return doc


bad = {
    "a missing number": lambda d: d["team1"]["pitch"][2].pop("number"),
    "a rating of 0": lambda d: d["team1"]["pitch"][4]["ratings"].update(pace=0),
    "a rating of 100": lambda d: d["team1"]["pitch"][4]["ratings"].update(pace=100),
    "a rating of 50.5": lambda d: d["team1"]["pitch"][4]["ratings"].update(pace=50.5),
    "twelve on the pitch": lambda d: d["team1"]["pitch"].append(d["team1"]["bench"][0]),
    "no keeper (nobody on the pitch)": lambda d: d["team2"].update(pitch=[]),
    "a name with a control character": lambda d: d["team1"]["pitch"][6].update(name="Игрок\u0007"),
    "a name of 10 KB": lambda d: d["team1"]["pitch"][6].update(name="x" * 10240),
    "an unknown rating": lambda d: d["team1"]["pitch"][4]["ratings"].update(speed=50),
    "an unknown team": lambda d: d.update(team3={}),
}
for what, change in bad.items():
    if validator.is_valid(changed(change)):
        print(f"the schema takes {what}")
        failed = True

sys.exit(1 if failed else 0)
