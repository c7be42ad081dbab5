#!/usr/bin/env python3
"""The host examples in C and Python against the installed library, as a game's developer
gets it: installs the build's development and run-time components into a temporary prefix,
builds examples/c_host with its Makefile (pkg-config, C99) and runs it, runs
examples/python_host.py (the kestrava package from python/, no build step), and checks that
  - kestrava.h compiles on its own as C99;
  - both print the same, and write the same match files;
  - every match they print is what the program itself plays from their match file
    (kestrava --headless --replay FILE --json): the result, the statistics line and the events;
    only a cup tie decided by the game's own provider differs in the decided result, as the
    program answers with the file's provider;
  - the cup tie played again from its file is the same match.
With --sanitize (the sanitizer build's library) the C host is built with AddressSanitizer and
UndefinedBehaviorSanitizer and Python runs with their run-times preloaded.

    check_hosts.py CMAKE BUILD_DIR SOURCE_DIR WORK_DIR CC PROGRAM [--sanitize]"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys

cmake, build, source, work, cc, program = sys.argv[1:7]
sanitize = "--sanitize" in sys.argv[7:]


def fail(message):
    sys.exit("check_hosts: " + message)


def run(command, env=None, **kwargs):
    done = subprocess.run(command, env=env, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        fail("%s failed (%d):\n%s%s" % (" ".join(command), done.returncode, done.stdout[-3000:], done.stderr[-3000:]))
    return done.stdout


shutil.rmtree(work, ignore_errors=True)
prefix = os.path.join(work, "prefix")
for component in ("library", "runtime"):
    run([cmake, "--install", build, "--prefix", prefix, "--component", component])
pc = glob.glob(os.path.join(prefix, "lib*", "**", "kestrava.pc"), recursive=True)
if len(pc) != 1:
    fail("no kestrava.pc in the prefix")
libdir = os.path.dirname(os.path.dirname(pc[0]))
env = dict(os.environ, PKG_CONFIG_PATH=os.path.dirname(pc[0]), LD_LIBRARY_PATH=libdir)
flags = run(["pkg-config", "--cflags", "--libs", "kestrava"], env=env).split()

run([cc, "-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-x", "c", "-"] +
    [f for f in flags if f.startswith("-I")], input="#include <kestrava/kestrava.h>\n")

c_source = os.path.join(work, "c_host")
shutil.copytree(os.path.join(source, "examples", "c_host"), c_source)
make = ["make", "-s", "-C", c_source, "CC=" + cc]
run_env = dict(env)
if sanitize:
    make.append("CFLAGS=-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -Werror")
    runtimes = [run([cc, "-print-file-name=" + name]).strip() for name in ("libasan.so", "libubsan.so")]
    # Python's own allocations at exit are not the library's leaks; the C host's are checked.
    python_env = dict(env, LD_PRELOAD=" ".join(runtimes), ASAN_OPTIONS="detect_leaks=0",
                      UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
else:
    make.append("CFLAGS=-O2 -Werror")
    python_env = env
# The Python host uses the package from the source tree, over the installed library.
python_env = dict(python_env, PYTHONPATH=os.path.join(source, "python"))
python_env.pop("KESTRAVA_LIBRARY", None)
run(make, env=env)

outputs = {}
for name, command, host_env in [("c", [os.path.join(c_source, "c_host")], run_env),
                                ("python", [sys.executable, os.path.join(source, "examples", "python_host.py")],
                                 python_env)]:
    folder = os.path.join(work, name)
    os.makedirs(folder)
    outputs[name] = run(command + [folder], env=host_env)
print(outputs["c"], end="")
if outputs["c"] != outputs["python"]:
    fail("the C and the Python host print different matches:\n" + outputs["python"])
files = sorted(os.listdir(os.path.join(work, "c")))
if files != ["cup.kmatch", "matchday-1.kmatch", "matchday-2.kmatch", "matchday-3.kmatch", "matchday-4.kmatch"]:
    fail("the hosts wrote %s" % files)
for file in files:
    with open(os.path.join(work, "c", file), "rb") as a, open(os.path.join(work, "python", file), "rb") as b:
        if a.read() != b.read():
            fail("the C and the Python host wrote different %s" % file)
if "\nReplayed from cup.kmatch: the same match\n" not in outputs["c"]:
    fail("the cup tie played again from its file was not the same match")

# What the program plays from each file, written as the hosts write a match.
CLUBS = {1: "Volga Tver", 2: "Iskra Kolomna", 3: "Metallist Tula", 4: "Neftyanik Ukhta", 5: "Zenit Izhevsk",
         6: "Torpedo Vladimir", 7: "Start Saransk", 8: "Lokomotiv Chita"}


def expected(match):
    name = lambda team: CLUBS[match["team1_id"] if team == 1 else match["team2_id"]]
    f1, f2 = match["final_score"]
    line = "%s %d:%d %s  (seed %d, %s at minute %d" % (name(1), f1, f2, name(2), match["seed"], match["ended_by"],
                                                      match["minute"])
    if match["ended_by"] == "decided_on_closing":
        line += ", decided %d:%d by the provider's answer %d" % (*match["decided_score"], match["provider_requests"])
    lines = [line + ")", "    shots %d:%d, corners %d:%d, free kicks %d:%d" % (
        *match["shots"], *match["corners"], *match["free_kicks"])]
    for e in match["events"]:
        kind = e["kind"]
        if kind in ("shot", "corner", "free_kick", "goal_kick"):
            continue
        line = "    %3d'  %s" % (e["minute"], kind)
        if kind == "goal":
            line += " %s, number %d%s%s, %d:%d" % (name(e["team"]), e["number"] or 0,
                                                  " (own goal)" if e["own_goal"] else "",
                                                  " (penalty)" if e["penalty"] else "", *e["score"])
        elif kind == "penalty":
            line += " to %s, number %d" % (name(e["team"]), e["number"] or 0)
        elif kind == "substitution":
            line += " %s, number %d off, number %d on" % (name(e["team"]), e["off"], e["on"])
        elif kind == "tactic":
            line += " %s, %s" % (name(e["team"]), e["tactic"])
        elif kind in ("finish", "closed"):
            line += " %d:%d" % tuple(e["score"])
        lines.append(line)
    return lines


# The hosts' matches in the order they print them: each starts at its result line.
printed = re.split(r"\n(?=\S.* \d+:\d+ .*\(seed )", outputs["c"])[1:]
order = ["matchday-1.kmatch", "matchday-2.kmatch", "matchday-3.kmatch", "matchday-4.kmatch", "cup.kmatch"]
if len(printed) != len(order):
    fail("expected %d matches in the hosts' output, found %d" % (len(order), len(printed)))
decided = re.compile(r", decided \d+:\d+ by the provider's answer \d+\)$")
quiet = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work, XDG_CONFIG_HOME=os.path.join(work, ".config"),
             ASAN_OPTIONS="detect_leaks=0")
for file, text in zip(order, printed):
    output = run([program, "--headless", "--replay", os.path.join(work, "c", file), "--json"], env=quiet)
    match = json.loads(output)["matches"][0]
    want = expected(match)
    got = [line for line in text.split("\n") if line and not line.startswith("    (") and
           not line.startswith("Cup,") and not line.startswith("Replayed")]
    if match["ended_by"] == "decided_on_closing":
        want[0], got[0] = decided.sub(")", want[0]), decided.sub(")", got[0])
    if got != want:
        fail("%s: the hosts printed\n%s\nbut the program plays\n%s" % (file, "\n".join(got), "\n".join(want)))
    print("same as the program's --json: %s" % file)
print("check_hosts: the C and the Python host play the program's matches")
