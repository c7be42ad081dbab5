"""The package as installed: where it finds the library, what it needs, its version and type hints."""
import os
import re
import subprocess
import sys
import tempfile
import textwrap

import pytest

import kestrava
from conftest import environment, need


# An empty folder to run programs in: in the source folder, "python -c" would import the source.
EMPTY = tempfile.mkdtemp(prefix="kestrava-test-")


def python(code, executable=sys.executable, **variables):
    """Runs ``code`` in a fresh interpreter, in an empty folder, with the given environment changes
    (None removes a variable)."""
    env = dict(os.environ)
    for name, value in variables.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return subprocess.run([executable, "-c", textwrap.dedent(code)], env=env, capture_output=True, text=True,
                          cwd=EMPTY, timeout=120)


def build_library():
    return os.path.join(environment("KESTRAVA_BUILD_DIR"), "libkestrava.so.0")


def test_the_package_under_test_is_the_installed_wheel():
    source = environment("KESTRAVA_SOURCE_DIR")
    assert not os.path.abspath(kestrava.__file__).startswith(os.path.abspath(source) + os.sep)
    assert os.path.exists(os.path.join(os.path.dirname(kestrava.__file__), "py.typed"))


def test_the_wheels_own_library_is_found_beside_the_package():
    beside = os.path.join(os.path.dirname(kestrava.__file__), "libkestrava.so.0")
    if not os.path.exists(beside):
        pytest.skip("this kestrava was installed without a library of its own")
    done = python("import kestrava; print(kestrava.library_path())", KESTRAVA_LIBRARY=None, LD_LIBRARY_PATH=None)
    assert done.stdout.strip() == beside, done.stderr


@pytest.mark.parametrize("named, words", [
    ("/nonexistent/libkestrava.so.0", "/nonexistent/libkestrava.so.0: "),
    ("libm.so.6", "libm.so.6: it lacks a function of the C interface"),
])
def test_a_library_named_in_the_environment_is_that_library_or_a_clear_error(named, words):
    done = python("""
        import kestrava                       # importing needs no library
        try:
            kestrava.Match()
        except kestrava.LibraryNotFoundError as error:
            print(error)
    """, KESTRAVA_LIBRARY=named)
    assert done.returncode == 0 and "kestrava: cannot load libkestrava.so.0:" in done.stdout, done.stderr
    assert words in done.stdout
    # Named, it is not replaced by another one found elsewhere.
    assert len(done.stdout.strip().split("\n")) == 2
    library = build_library()
    done = python("import kestrava; print(kestrava.library_path(), kestrava.version())", KESTRAVA_LIBRARY=library)
    assert done.stdout.split() == [library, "0.1"], done.stderr


def test_without_a_library_of_its_own_the_system_loader_finds_it():
    source = os.path.join(environment("KESTRAVA_SOURCE_DIR"), "python")
    done = python("import kestrava; print(kestrava.__file__, kestrava.library_path())", KESTRAVA_LIBRARY=None,
                  PYTHONPATH=source, LD_LIBRARY_PATH=os.path.dirname(build_library()))
    assert done.stdout.split() == [os.path.join(source, "kestrava", "__init__.py"), "libkestrava.so.0"], done.stderr


def test_the_versions_agree():
    source = environment("KESTRAVA_SOURCE_DIR")
    header = open(os.path.join(source, "include", "kestrava", "version.h"), encoding="utf-8").read()
    project = open(os.path.join(source, "python", "pyproject.toml"), encoding="utf-8").read()
    assert re.search(r'#define KESTRAVA_VERSION_STRING "([^"]+)"', header).group(1) == kestrava.__version__
    assert re.search(r'^version = "([^"]+)"$', project, re.M).group(1) == kestrava.__version__ == kestrava.version()


def test_a_fresh_environment_with_the_wheel_alone_plays_the_readme_and_gets_lists():
    bare = environment("KESTRAVA_BARE_PYTHON")
    readme = open(os.path.join(environment("KESTRAVA_SOURCE_DIR"), "README.md"), encoding="utf-8").read()
    program = re.search(r"```python\n(.*?)```", readme, re.S).group(1)
    assert "import kestrava" in program and "ctypes" not in program
    done = python(program, executable=bare, KESTRAVA_LIBRARY=None, LD_LIBRARY_PATH=None, PYTHONPATH=None)
    assert (done.returncode, done.stdout) == (0, "1:0, winner team 1\n"), done.stderr
    done = python("""
        import importlib.util, kestrava
        assert importlib.util.find_spec("numpy") is None
        columns = kestrava.play_many(None, range(5), jobs=2)
        print(type(columns["seed"]).__name__, columns["seed"])
    """, executable=bare, KESTRAVA_LIBRARY=None, LD_LIBRARY_PATH=None, PYTHONPATH=None)
    assert done.stdout == "list [0, 1, 2, 3, 4]\n", done.stderr


GOOD = """
import kestrava

values = kestrava.HostValues(competition=kestrava.Competition.CUP, team1_id=3, team2_id=5)
with kestrava.Match(values, 7) as match:
    match.set_result_provider(lambda team1, team2: (1, 0))
    outcome: kestrava.InputOutcome = match.change_tactic(kestrava.Tactic.STORM)
    result: kestrava.Result = match.run_to_end()
    goals: int = result.decided_goals1 + match.statistics().shots[0]
    events: list[kestrava.Event] = match.events()
columns = kestrava.play_many([values], [1], jobs=1)
"""
BAD = """
import kestrava

kestrava.Match(seed="7")
kestrava.Match().run_to_end().winner.upper()
"""


def test_the_type_hints_reach_a_hosts_type_checker(tmp_path):
    need("mypy")
    (tmp_path / "good.py").write_text(GOOD)
    (tmp_path / "bad.py").write_text(BAD)
    check = [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache")]
    done = subprocess.run(check + [str(tmp_path / "good.py")], capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run(check + ["-p", "kestrava"], capture_output=True, text=True)  # the package itself
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run(check + [str(tmp_path / "bad.py")], capture_output=True, text=True)
    assert 'Argument "seed" to "Match" has incompatible type "str"' in done.stdout, done.stdout
    assert '"int" has no attribute "upper"' in done.stdout, done.stdout
