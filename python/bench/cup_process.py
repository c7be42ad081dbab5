#!/usr/bin/env python3
"""The README's cup tie as a process: its C program over the build's libkestrava.so.0 and its
Python program in an environment with the kestrava wheel, beside the interpreter alone and the
package's import, each run 30 times taking turns. Prints the median wall and CPU time of each
(the child's own, from os.wait4) and its peak memory (GNU time's %M for the same command).

    python3 python/bench/cup_process.py BUILD_DIR ENVIRONMENT_PYTHON

(scripts/test_python builds the wheel; docs/cost.md has the figures.)"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

build, python = os.path.abspath(sys.argv[1]), sys.argv[2]
source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
readme = open(os.path.join(source, "README.md"), encoding="utf-8").read()
env = dict(os.environ, LD_LIBRARY_PATH=build)
env.pop("KESTRAVA_LIBRARY", None)
env.pop("PYTHONPATH", None)
with tempfile.TemporaryDirectory() as work:
    for language in ("c", "python"):
        with open(os.path.join(work, "cup." + ("c" if language == "c" else "py")), "w", encoding="utf-8") as out:
            out.write(re.search(r"```%s\n(.*?)```" % language, readme, re.S).group(1))
    subprocess.run(["cc", "-O2", "-std=c99", "-I" + os.path.join(source, "include"), os.path.join(work, "cup.c"),
                    "-L" + build, "-lkestrava", "-o", os.path.join(work, "cup_c")], check=True)
    programs = {
        "the README's C program": [os.path.join(work, "cup_c")],
        "python3 -c pass": [python, "-c", "pass"],
        "python3 -c 'import kestrava'": [python, "-c", "import kestrava"],
        "python3 cup.py (the README's)": [python, os.path.join(work, "cup.py")],
    }
    runs = {name: [] for name in programs}
    for _ in range(30):
        for name, command in programs.items():
            start = time.perf_counter()
            child = subprocess.Popen(command, env=env, cwd=work, stdout=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            if status != 0:
                sys.exit("%s failed" % name)
            runs[name].append((time.perf_counter() - start, usage.ru_utime + usage.ru_stime))
    for name, command in programs.items():
        peak = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, env=env, cwd=work, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True).stderr.split()[-1]
        print("%-32s wall %5.1f ms, CPU %5.1f ms, peak %5.1f MB" % (
            name, 1000 * statistics.median(r[0] for r in runs[name]),
            1000 * statistics.median(r[1] for r in runs[name]), int(peak) / 1024))
