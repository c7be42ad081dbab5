#!/usr/bin/env python3
"""readme_hosts.py SOURCE BUILD: the README's host programs in C++, C and Python, built and run as shown
against the build tree (the static engine, the shared library), must each print the line the README says."""
import os
import re
import subprocess
import sys
import tempfile

source, build = sys.argv[1], sys.argv[2]
readme = open(os.path.join(source, "README.md"), encoding="utf-8").read()
section = readme[readme.index("## For host programs"):]
section = section[:section.index("\n## ", 1)]
expected = re.search(r"prints `([^`]+)`", section).group(1)
blocks = dict(re.findall(r"```(cpp|c|python)\n(.*?)```", section, re.S))
assert set(blocks) == {"cpp", "c", "python"}, f"the README's host section lacks a program: {sorted(blocks)}"
# The Python program imports the package from the source tree; it finds the library as the C one does.
env = dict(os.environ, LD_LIBRARY_PATH=build, PYTHONPATH=os.path.join(source, "python"))
env.pop("KESTRAVA_LIBRARY", None)
include = os.path.join(source, "include")
with tempfile.TemporaryDirectory() as work:
    def write(name, text):
        path = os.path.join(work, name)
        open(path, "w", encoding="utf-8").write(text)
        return path
    runs = {
        "cpp": [["c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", "-I" + include, write("cup.cpp", blocks["cpp"]),
                 os.path.join(build, "libkestrava-engine.a"), "-o", os.path.join(work, "cup_cpp")], [os.path.join(work, "cup_cpp")]],
        "c": [["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", "-pedantic", "-I" + include, write("cup.c", blocks["c"]),
               "-L" + build, "-lkestrava", "-o", os.path.join(work, "cup_c")], [os.path.join(work, "cup_c")]],
        "python": [None, [sys.executable, write("cup.py", blocks["python"])]],
    }
    failed = False
    for language, (compile_command, run_command) in runs.items():
        if compile_command:
            subprocess.run(compile_command, check=True)
        out = subprocess.run(run_command, env=env, capture_output=True, text=True)
        line = out.stdout.strip()
        print(f"{language}: {line}")
        if out.returncode != 0 or line != expected:
            print(f"{language}: expected '{expected}' (exit {out.returncode}) {out.stderr}", file=sys.stderr)
            failed = True
sys.exit(1 if failed else 0)
